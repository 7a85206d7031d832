#pragma once

// The crop module as the program runs it: registered with the real module
// host beside a perspective and a horizon module that only note their calls,
// its scenes shown in offscreen views, and the real process engine with a
// pattern picture opened in it.

#include "correctionModuleHost/correctionModuleHost.h"
#include "engineApplication.h"
#include "engineRenderWaits.h"
#include "interfaces/correctionIds.h"
#include "interfaces/userActivities.h"
#include "qzCropCorrection/cropCorrection.h"
#include "qzCropCorrection/cropGraphicsRect.h"
#include "qzCropCorrection/cropPoint.h"
#include "qzCropCorrection/cropRect.h"
#include "recordingModule.h"
#include "undo/undoController.h"
#include "utilsDll/settings.h"

#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QtTest>

// A scene in an offscreen view of its own, active so that its items take keys.
struct ShownScene
{
    QGraphicsScene scene;
    QGraphicsView view{&scene};

    ShownScene()
    {
        view.resize(900, 700);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.show();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&scene, &activate);
    }
    QPoint at(const QPointF& scenePoint) const { return view.mapFromScene(scenePoint); }
    void drag(const QPointF& from, const QPointF& to, Qt::MouseButtons held = Qt::LeftButton)
    {
        const Qt::MouseButton button = held & Qt::LeftButton ? Qt::LeftButton : Qt::RightButton;
        QTest::mousePress(view.viewport(), button, Qt::NoModifier, at(from));
        moveMouse(to, held);
        QTest::mouseRelease(view.viewport(), button, Qt::NoModifier, at(to));
    }
    // A move with the buttons held, which QTest cannot send.
    void moveMouse(const QPointF& to, Qt::MouseButtons held)
    {
        QMouseEvent move(QEvent::MouseMove, at(to), view.viewport()->mapToGlobal(at(to)), Qt::NoButton, held,
                         Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
    }
    void key(int key, QEvent::Type type = QEvent::KeyPress, bool autoRepeat = false)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(&scene, &event);
    }
};

inline CProcessEngine* cropEngine()
{
    return engineApplication()->engine();
}

// Runs the change, then waits until the engine has rendered for it.
template <class Change>
bool renderAfter(Change change)
{
    QSignalSpy results(cropEngine(), &CProcessEngine::transformOutParamsChanged);
    change();
    return results.wait(kTimeout) && waitUntilIdle(*cropEngine());
}

inline double engineParameter(const char* key)
{
    return cropEngine()->getLastTransformInParams().GetValueForKey(key).AsDouble();
}

inline bool engineFlag(const char* key)
{
    return cropEngine()->getLastTransformInParams().GetValueForKey(key).AsBool();
}

struct CropSession
{
    ShownScene before;
    ShownScene after;
    QStringList calls;
    CCorrectionModuleHost* host = nullptr;
    CUndoController* undo = nullptr;
    CCropCorrection* crop = nullptr;
    boost::shared_ptr<ICorrectionModuleInterface> cropModule;

    enum Settings
    {
        // The test's own settings store starts empty: nothing an earlier session chose.
        ClearSettings,
        KeepSettings
    };

    // A new picture for the module: its first result applies the user's settings.
    explicit CropSession(Settings settings = ClearSettings)
    {
        if (settings == ClearSettings)
            ORVO_lmrv2::CSettings().clear();
        CCorrectionModuleHost::releaseInstance();
        CUndoController::releaseInstance();
        host = CCorrectionModuleHost::instance();
        host->initialize(&before.scene, &after.scene);
        host->addCorrectionModule(boost::shared_ptr<ICorrectionModuleInterface>(
            new RecordingModule(CorrectionId::Keystoning, 3, calls)));
        host->addCorrectionModule(
            boost::shared_ptr<ICorrectionModuleInterface>(new RecordingModule(CorrectionId::Horizon, 4, calls)));
        crop = new CCropCorrection(5);
        cropModule.reset(crop);
        host->addCorrectionModule(cropModule);
        undo = CUndoController::instance();
        undo->setProcessEngine(cropEngine());
        undo->addSerializableObject(cropEngine());
        undo->addSerializableObject(host);
        straightenPicture();
        fitSceneToPicture();
        host->resetBeforeImageOpen();
        opened = renderAfter([] { cropEngine()->processLoResResultImage(); });
        fitSceneToPicture();
        // The opened picture's state is the one the first step starts from.
        undo->resetUndoStack();
        undo->createUndoCommand(QStringLiteral("Image is opened"));
    }
    ~CropSession()
    {
        CUndoController::releaseInstance();
        CCorrectionModuleHost::releaseInstance();
    }

    // The picture as opened: no turn or crop left by an earlier session.
    void straightenPicture()
    {
        for (const char* key : {"CropActive", "CropAuto", "CropRatio", "CropRect"})
            cropEngine()->removeCEProperty(key);
        Orvo::Dictionary straight;
        straight.SetValueForKey("KeystoningActive", false);
        straight.SetValueForKey("KeystoningHorizon", 0.0);
        cropEngine()->addCEDictionaryParameters(straight);
    }
    // The after scene is the corrected picture, as the views keep it.
    void fitSceneToPicture()
    {
        cropEngine()->calculateImageSize();
        after.scene.setSceneRect(QRectF(QPointF(0, 0), cropEngine()->getCashedSizeOfProcessedResultImage()));
    }
    void act(const QString& activity, const QString& argument = QString())
    {
        host->makeAction(CorrectionId::Crop, activity, argument);
    }
    // Waits for the renders the last change asked for, and shows their picture.
    bool settle()
    {
        const bool idle = waitUntilIdle(*cropEngine());
        fitSceneToPicture();
        return idle;
    }
    // The engine renders the picture uncropped for the open tool.
    void openCropTool()
    {
        act(UserActivity::SpecificCorrectionActivated);
        settle();
    }
    // The crop tool open on a manual crop.
    void cropByHand()
    {
        openCropTool();
        act(UserActivity::AdditionalControlTouched, QStringLiteral("manualCrop"));
    }
    CCropGraphicsRect* frame() const { return crop->findChild<CCropGraphicsRect*>(); }
    CCropPoint* handle(const QString& name) const
    {
        for (CCropPoint* point : frame()->cropPoints())
            if (point->itemName() == name)
                return point;
        return nullptr;
    }
    QRectF frameRect() const { return frame()->sceneCropRect(); }
    // Puts the frame somewhere in scene units, as the module puts it.
    void placeFrame(const QRectF& rect)
    {
        const QRectF scene = after.scene.sceneRect();
        frame()->setCropRect(rect.left() / scene.width(), rect.top() / scene.height(), rect.right() / scene.width(),
                             rect.bottom() / scene.height());
    }
    QStringList undoTexts() const
    {
        QStringList texts;
        for (int index = 0; index < undo->undoStack()->count(); ++index)
            texts.append(undo->undoStack()->text(index));
        return texts;
    }

    bool opened = false;
};
