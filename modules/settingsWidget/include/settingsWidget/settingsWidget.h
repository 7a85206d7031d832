#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <boost/shared_ptr.hpp>

class FocusController;
class ICorrectionModuleHost;
class ICorrectionModuleInterface;
class QVBoxLayout;

// The column of correction settings beside the picture: one outside panel
// per correction, in the modules' order, packed at the top. Keyboard focus
// runs across all panels in the order of their controls' "settingsFocusNumber";
// every panel is as wide as the column, and the column reports the panels'
// total height so that its dock can fit the content.
class CSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CSettingsWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Once, with the host's modules sorted by order number.
    void addCorrectionModules(QList<boost::shared_ptr<ICorrectionModuleInterface>> modules,
                              ICorrectionModuleHost* host);

signals:
    // The total height of the panels plus 2.
    void heightIsChanged(int height);

public slots:
    void onChildWidgetHeightIsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The first visible numbered control takes the focus unless one has it.
    void showEvent(QShowEvent* event) override;

private:
    // The controls that take part in the focus order, by number; of two with
    // one number the later one in Qt's descendant order.
    QMap<int, QWidget*> numberedControls() const;

    QVBoxLayout* m_contentLayout;
    QPointer<FocusController> m_focusController;
};
