#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

class CKeystoningCorrection;
class CMainWindow;
class CProcessEngine;
class CRectangleNode;
class QPointF;

// Runs in the main window test program, on its window: the perspective,
// horizon and volume corrections as the user reaches them, through the
// settings column, the handles on the picture and the tool pane, judged on
// the engine's full-size render, and taken back with Undo.
class TestMainWindowGeometry : public QObject
{
    Q_OBJECT

public:
    TestMainWindowGeometry(CMainWindow* window, CProcessEngine* engine) : m_window(window), m_engine(engine) {}

private slots:
    void initTestCase();
    void theColumnHoldsTheGeometryPanelsInOrder();
    void perspectiveHandlesMakeConvergingSidesVertical();
    void anUnrenderablePerspectiveIsReportedAndTakenBack();
    void horizonAngleLevelsTheSlantedLine();
    void volumeSqueezesTheEdgesMoreAsItsIntensityGrows();

private:
    bool open(const QString& path);
    void waitUntilIdle();
    void click(const char* button);
    CKeystoningCorrection* perspective() const;
    // Drags a handle of the before view onto a point of the picture.
    void dragBeforeHandle(CRectangleNode* node, const QPointF& onPicture);
    // The Vertical tool, its handles dragged onto the front's leaning sides.
    void placeVerticalHandlesOnTheSides();
    // Undo until the stack stands where it stood.
    void undoTo(int index);
    // The engine's full-size render of the open picture, in grey.
    QImage rendered();

    CMainWindow* m_window;
    CProcessEngine* m_engine;
    QTemporaryDir m_folder;
};
