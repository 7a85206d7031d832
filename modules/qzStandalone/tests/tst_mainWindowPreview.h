/*
 * Declares the preview test object, which the main window test program builds on its window and
 * engine and runs in slot order. The slots open pictures written to a temporary folder, wait for
 * the engine and tool bar to settle, and compare grabbed viewport pixels with the expected colours
 * or grid.
 */
#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QVector>

class CBaseGraphicsView;
class CMainWindow;
class CProcessEngine;

// Runs in the main window test program, on its window.
class TestMainWindowPreview : public QObject
{
    Q_OBJECT

public:
    TestMainWindowPreview(CMainWindow* window, CProcessEngine* engine) : m_window(window), m_engine(engine) {}

private slots:
    void initTestCase();
    void theViewsShowTheRenderedPicture();
    void theAfterViewsFollowTheEngine();
    void theVisiblePartIsSharpAtFullSize_data();
    void theVisiblePartIsSharpAtFullSize();
    void theGridLiesOverTheAfterViews_data();
    void theGridLiesOverTheAfterViews();

private:
    CBaseGraphicsView* view(const char* name);
    bool open(const QString& path);
    void waitUntilIdle();
    void verifyQuadrants(CBaseGraphicsView* shown, const QVector<int>& expected);
    void verifyGrid(CBaseGraphicsView* shown, const QImage& without, int step);

    // Kept as given and never deleted by this class.
    CMainWindow* m_window;
    CProcessEngine* m_engine;
    QTemporaryDir m_folder;
};
