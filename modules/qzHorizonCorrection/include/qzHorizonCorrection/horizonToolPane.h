#pragma once

#include "qzBaseCorrection/baseCorrectionToolPane.h"

#include <QMap>
#include <QVariant>

class CHorizonCorrection;
class QLabel;
class QPushButton;

// The bar shown over the picture while the horizon tool is open: the tool's
// picture, the line colour, and Preview, Reset and Apply.
class CHorizonToolPane : public CBaseCorrectionToolPane
{
    Q_OBJECT

public:
    CHorizonToolPane(QWidget* parent, CHorizonCorrection* module);

    void setToolIcon(const QPixmap& picture);
    void setCorrectionIcon(const QPixmap& picture) { setToolIcon(picture); }
    void setColorSwatch(const QColor& color);
    void setLineColor(const QColor& color) { setColorSwatch(color); }

    // A press on the colour swatch opens the colour choice.
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // A cancelled choice changes nothing.
    void selectToolColor();
    void onSetPreviewButtonEnabled(bool enabled);
    void onSetPreviewButtonVisible(bool visible);
    // The Preview button's state and the tool's picture, in the module's state.
    void onSerializeToolPaneData(QMap<QString, QVariant>& state);
    void onDeserializeToolPaneData(QMap<QString, QVariant> state);

private:
    void buildForm();

    QLabel* m_correctionIcon = nullptr;
    QLabel* m_colorPicker = nullptr;
    QPushButton* m_previewButton = nullptr;
    QPushButton* m_resetButton = nullptr;
    QPushButton* m_applyButton = nullptr;
};
