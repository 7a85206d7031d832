/*
 * A main window for the tests. The dock height and the hand tool state are fields that a test
 * sets, and each setCloseEnabled argument is recorded in call order.
 */
#pragma once

// The main window as the views and docks see it, with answers a test sets.

#include "baseStandaloneApplication/mainWindowInterface.h"

#include <QPointer>

class TestMainWindow : public IMainWindowInterface
{
public:
    int getDockAvailableHeight() override { return dockAvailableHeight; }
    void setCloseEnabled(bool enabled) override { closeEnabledCalls.append(enabled); }
    bool isCorrectionToolActive() override { return false; }
    QList<QWidget*> getGraphicsViews() override
    {
        QList<QWidget*> views;
        // A destroyed view gives a null entry, so the list keeps its length.
        for (const QPointer<QWidget>& view : graphicsViews)
            views.append(view);
        return views;
    }
    bool isHandToolActive() override { return handToolActive; }

    int dockAvailableHeight = 400;
    QList<bool> closeEnabledCalls;
    QList<QPointer<QWidget>> graphicsViews;
    bool handToolActive = false;
};
