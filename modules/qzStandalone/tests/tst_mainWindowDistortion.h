#pragma once

#include <QImage>
#include <QObject>
#include <QTemporaryDir>

class CMainWindow;
class CProcessEngine;

namespace Orvo {
class Image;
}

// Runs in the main window test program, on its window: the distortion
// correction as the user reaches it in the settings column.
class TestMainWindowDistortion : public QObject
{
    Q_OBJECT

public:
    TestMainWindowDistortion(CMainWindow* window, CProcessEngine* engine) : m_window(window), m_engine(engine) {}

private slots:
    void initTestCase();
    void automaticCorrectionStraightensTheMatchedLens();
    void manualShapesRenderTheirOwnPictures();
    void automaticCorrectionOfALargePictureIsTheSameFromJpegAndTiff();

private:
    bool open(const QString& path);
    void waitUntilIdle();
    void click(const char* button);
    QImage shownPicture();
    // The engine's full-size render as a file writes it; null when it could not be written.
    Orvo::Image* savedRender();
    // How far the grid's lines of the engine's full-size render stray from straight.
    double worstDeviationOfTheRender();

    CMainWindow* m_window;
    CProcessEngine* m_engine;
    QTemporaryDir m_folder;
    QImage m_opened;
    QImage m_automatic;
};
