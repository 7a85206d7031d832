#pragma once

#include "hostWindow.h"

#include <QWidget>

#include <memory>

// Lets the plug-in library's Qt windows behave as windows of the image host.
// It stands for the host's active window: a dialog made with this widget as
// parent is centred on the host window, keeps the host window disabled while
// it shows modally and gives the keyboard focus back to the host when it
// goes; Tab and Shift+Tab move between the host's controls and Qt widgets
// embedded in this one.
class QWinWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QWinWidget(QObject* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~QWinWidget() override;

    void center();
    void show();
    void showCentered();
    quintptr parentWindow() const;
    void saveFocus();
    void resetFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void childEvent(QChildEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void init();
    void keepHostDisabled();
    void releaseHost();
    void childShown(QWidget& child);
    void childHidden(QWidget& child);
    void childClosed(QWidget& child);
    // Whether a Tab move from `from` leaves the Qt widgets in that direction.
    bool tabLeavesForward(QWidget* from) const;
    bool tabLeavesBackward(QWidget* from) const;

    std::unique_ptr<IHostWindow> m_host;
    quintptr m_savedFocus = 0;
    bool m_focusSaved = false;
    bool m_hostDisabled = false;
};
