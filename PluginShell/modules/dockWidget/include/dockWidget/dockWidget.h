#pragma once

#include <QDockWidget>
#include <QPointer>
#include <QWidget>

class CDockWidget;
class QHBoxLayout;
class QLabel;
class QMainWindow;
class QToolButton;

// A dock's own title bar: the caption, a pin button that lets the dock float
// or docks it again, and room for further small buttons left of the pin.
class CDockTitle : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 23;

    explicit CDockTitle(CDockWidget* dock);

    QSize sizeHint() const override { return QSize(320, kHeight); }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // A button of that size at the left end of the button row.
    QToolButton* addButton(const QSize& size, const QString& toolTip, const QString& objectName,
                           Qt::FocusPolicy policy);
    void setTitle(const QString& title);
    void setFloatButtonToolTip(const QString& toolTip);
    // The pin's look: pinned while docked.
    void setPinState(bool pinned);
    QToolButton* floatButton() const { return m_floatButton; }

public slots:
    void onFloatButton();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CDockWidget* m_dock;
    QLabel* m_caption;
    QToolButton* m_floatButton = nullptr;
    QHBoxLayout* m_buttonRow;
};

// The frameless dock of the settings panel and of the loupe: it follows the
// height of its content, cannot be dragged off the screens while it floats,
// and keeps whether it floats and where in the settings.
class CDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit CDockWidget(QMainWindow* parent = nullptr);
    ~CDockWidget() override;

    // The main window (an IMainWindowInterface): the height left for docks,
    // whether it is full screen.
    void setAdjustSizeWidget(QWidget* mainWindow);
    // Limits the dock's height to what the main window has for docks. One
    // dock at a time: a second one asking is refused.
    bool enableSizeAdjusting(bool on);
    // Null when the dock has no title bar of its own.
    QToolButton* addTitleButton(const QSize& size, const QString& toolTip, const QString& objectName);
    void loadState();
    void saveState();
    CDockTitle* title() const { return m_title; }

public slots:
    void onWidgetHeightChanged(int height);
    void adjustDockHeight();
    void onTopLevelChanged(bool floating);
    void doSetWindowMask();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString settingsKey(const char* prefix) const;

    // The dock whose height is limited by the main window; a dock that goes
    // away gives the claim up.
    static QPointer<CDockWidget> s_sizeAdjustingDock;

    bool m_sizeAdjusting = false;
    QPointer<QWidget> m_mainWindow;
    bool m_floating = false;
    int m_contentHeight = 0;
    CDockTitle* m_title;
    bool m_inMove = false;
};
