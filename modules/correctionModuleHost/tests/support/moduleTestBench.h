#pragma once

// A bench for one real correction module: the two preview scenes fed by the
// real process engine, a single view on the after scene and the before view
// of the pair, the module host with the module among stand-ins for the other
// corrections, the undo controller wired as the main window wires it, and
// the module's settings panel. The test program links baseImageView and undo.

#include "baseImageView/baseGraphicsScene.h"
#include "baseImageView/baseGraphicsView.h"
#include "correctionModuleHost/correctionModuleHost.h"
#include "engineApplication.h"
#include "engineRenderWaits.h"
#include "interfaces/correctionIds.h"
#include "interfaces/userActivities.h"
#include "recordingModule.h"
#include "undo/undoController.h"

#include <QPointer>
#include <QtTest>

template <class Module, class Panel, class Pane>
struct ModuleTestBench
{
    QStringList calls;
    CBaseGraphicsScene beforeScene{true};
    CBaseGraphicsScene afterScene{false};
    CBaseGraphicsView singleView;
    CBaseGraphicsView beforeView;
    CCorrectionModuleHost* host = nullptr;
    CUndoController* undo = nullptr;
    Module* module;
    QPointer<Panel> panel;
    QWidget toolArea;
    QMetaObject::Connection undoRefresh;
    // Both scenes received their first pictures.
    bool scenesShown = false;

    explicit ModuleTestBench(Module* tested) : module(tested)
    {
        CProcessEngine* engine = engineApplication()->engine();
        showView(singleView, afterScene, QPoint(0, 0));
        showView(beforeView, beforeScene, QPoint(620, 0));

        CCorrectionModuleHost::releaseInstance();
        CUndoController::releaseInstance();
        host = CCorrectionModuleHost::instance();
        host->initialize(&beforeScene, &afterScene);
        const QList<QPair<QString, int>> corrections{{CorrectionId::Distortion, 0}, {CorrectionId::Anamorphosis, 1},
                                                     {CorrectionId::Keystoning, 3}, {CorrectionId::Horizon, 4},
                                                     {CorrectionId::Crop, 5}};
        for (const auto& [id, order] : corrections) {
            ICorrectionModuleInterface* added = id == module->id()
                                                    ? static_cast<ICorrectionModuleInterface*>(module)
                                                    : new RecordingModule(id, order, calls);
            host->addCorrectionModule(boost::shared_ptr<ICorrectionModuleInterface>(added));
        }
        panel = static_cast<Panel*>(module->createSettingsWidget(nullptr));
        // Both previews, which give the scenes their pictures and sizes, come
        // after the modules, as in the program.
        engine->processLoResInitialImage();
        engine->processLoResResultImage();
        scenesShown = waitUntilIdle(*engine) && beforeScene.isFirstLoResImageReceived() &&
                      afterScene.isFirstLoResImageReceived();

        undo = CUndoController::instance();
        undo->setProcessEngine(engine);
        undo->addSerializableObject(engine);
        undo->addSerializableObject(host);
        undoRefresh = QObject::connect(engine, &CProcessEngine::trasformOutParamsSignalWasSent, undo,
                                       &CUndoController::onUpdateLastCommand);
        undo->resetUndoStack();
        undo->createUndoCommand();
        undo->createUndoCommand(QStringLiteral("Image is opened"));
        // The pair of views, as the main window starts.
        host->setSplitedMode();
        calls.clear();
    }

    ~ModuleTestBench()
    {
        QObject::disconnect(undoRefresh);
        delete panel;
        CUndoController::releaseInstance();
        CCorrectionModuleHost::releaseInstance();
    }

    static void showView(CBaseGraphicsView& view, CBaseGraphicsScene& scene, const QPoint& at)
    {
        view.setFrameShape(QFrame::NoFrame);
        view.setAndConnectScene(&scene);
        view.initialize(false, nullptr, engineApplication()->engine());
        view.setGeometry(QRect(at, QSize(600, 450)));
        view.show();
    }

    // Reports what the user did, as the panels and panes do, and waits for
    // the engine's renders that follow.
    bool act(const QString& activity, const QString& argument = QString(), const QString& moduleId = QString())
    {
        host->makeAction(moduleId.isEmpty() ? module->id() : moduleId, activity, argument);
        return waitUntilIdle(*engineApplication()->engine());
    }

    // The pane the main window puts over the picture for the current tool.
    Pane* toolPane() { return static_cast<Pane*>(module->createToolPaneWidget(&toolArea)); }
};
