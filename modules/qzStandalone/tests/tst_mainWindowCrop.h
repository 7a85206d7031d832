#pragma once

#include <QObject>
#include <QRectF>
#include <QTemporaryDir>

class CBaseGraphicsView;
class CCropPoint;
class CMainWindow;
class CProcessEngine;

// Runs in the main window test program, on its window: the crop as the user
// reaches it, through the crop command, the frame on the picture, the tool
// pane's Apply, saving and Undo.
class TestMainWindowCrop : public QObject
{
    Q_OBJECT

public:
    TestMainWindowCrop(CMainWindow* window, CProcessEngine* engine) : m_window(window), m_engine(engine) {}

private slots:
    void initTestCase();
    void theCropCommandOpensTheToolOnTheWholePicture();
    void aDraggedFrameCropsTheRenderAndTheSave();
    void undoGivesTheUncroppedPictureBackAndRedoTheCrop();

private:
    bool open(const QString& path);
    void waitUntilIdle();
    CBaseGraphicsView* singleView();
    CCropPoint* handle(const char* name);
    // Drags the crop handle to the point of the picture, in the single view.
    void dragHandle(const char* name, const QPointF& to);
    QSizeF shownPictureSize();
    QString currentCorrection();

    CMainWindow* m_window;
    CProcessEngine* m_engine;
    QTemporaryDir m_folder;
    QString m_whole;
};
