#pragma once

#include <QList>
#include <QMainWindow>
#include <QtPlugin>

// The main window as the views and docks see it.
class IMainWindowInterface : public QMainWindow
{
public:
    explicit IMainWindowInterface(QWidget* parent = nullptr) : QMainWindow(parent) {}

    // The height left for a dock in the window.
    virtual int getDockAvailableHeight() = 0;
    // Enables or disables the Exit command and the close button.
    virtual void setCloseEnabled(bool enabled) = 0;
    virtual bool isCorrectionToolActive() = 0;
    // The single view, the after view and the before view of the pair, in this order.
    virtual QList<QWidget*> getGraphicsViews() = 0;
    virtual bool isHandToolActive() = 0;
};

Q_DECLARE_INTERFACE(IMainWindowInterface, "C1D0ADDB-32C3-45E2-A61C-3FAE91F3E2F6")
