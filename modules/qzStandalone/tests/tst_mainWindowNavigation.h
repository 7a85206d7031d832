#pragma once

#include <QObject>
#include <QTemporaryDir>

class CBaseGraphicsView;
class CMainWindow;
class CProcessEngine;

// Runs in the main window test program, on its window: the zoom, the hand
// tool, the space bar and the loupe as the window wires them.
class TestMainWindowNavigation : public QObject
{
    Q_OBJECT

public:
    TestMainWindowNavigation(CMainWindow* window, CProcessEngine* engine) : m_window(window), m_engine(engine) {}

private slots:
    void initTestCase();
    void theZoomWidgetsSitInTheToolBar();
    void zoomDefaultShowsEveryPixel();
    void zoomKeysAndFitMoveAllViews();
    void theHandToolPansBothViewsTogether();
    void theSpaceBarLendsTheHandTool();
    void aPointToolBorrowsThePointerFromTheHand();
    void theLoupeShowsTheEnginesRenderUnderTheMouse();

private:
    CBaseGraphicsView* view(const char* name);
    bool open(const QString& path);
    void waitUntilIdle();

    CMainWindow* m_window;
    CProcessEngine* m_engine;
    QTemporaryDir m_folder;
};
