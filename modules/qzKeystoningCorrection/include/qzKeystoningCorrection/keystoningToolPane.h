#pragma once

#include "qzBaseCorrection/baseCorrectionToolPane.h"

#include <QMap>
#include <QVariant>

class CKeystoningCorrection;
struct KeystoningToolPaneForm;

// The bar shown over the picture with an active perspective tool: the tool's
// picture, the colour of its lines (one colour for the four-handle tools, a
// vertical-lines and a horizontal-lines colour for the eight-point tool), and
// Preview, Reset and Apply.
class CKeystoningToolPane : public CBaseCorrectionToolPane
{
    Q_OBJECT

public:
    CKeystoningToolPane(QWidget* parent, CKeystoningCorrection* module);
    ~CKeystoningToolPane() override;

    // 0 for the four-handle tools, 1 for the eight-point tool; other pages are ignored.
    void setToolPage(int page);
    void setCorrectionIcon(const QPixmap& picture);
    void setToolColorSwatches(const QColor& color);
    void setHorizontalColorSwatch(const QColor& color);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void horizontalColorChanged(QColor color);

public slots:
    void onSetPreviewButtonEnabled(bool enabled);
    void onSetPreviewButtonVisible(bool visible);
    // The Preview button's state, the tool's picture and the page, in the module's state.
    void onSerializeToolPaneData(QMap<QString, QVariant>& state);
    void onDeserializeToolPaneData(QMap<QString, QVariant> state);

private:
    void onToolColorPickerClicked();
    void onHorizontalColorPickerClicked();

    KeystoningToolPaneForm* m_form;
};
