// The render queue: one pending task per identifier, served by priority from
// the processing timer, one at a time; what the task kinds are; how renders
// that fail or come too late end.

#include "dictionaryTestSupport.h"
#include "engineRenderWaits.h"
#include "engineState.h"
#include "hiResProcessEngineTask.h"
#include "keystoningProjection.h"
#include "loResProcessEngineTask.h"
#include "loupeProcessEngineTask.h"
#include "peTaskManager.h"
#include "printProcessEngineTask.h"
#include "processEngine/processEngine.h"
#include "processEngineSession.h"
#include "recordingLogger.h"
#include "renderJob.h"
#include "renderResults.h"
#include "renderSession.h"
#include "rotationProcessEngineTask.h"
#include "saveProcessEngineTask.h"
#include "snapshotProcessEngineTask.h"
#include "testPictures.h"

#include "Orvo/Agent.h"
#include "Orvo/Target.h"
#include "utilsDll/logging.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

namespace {

// Takes every pending task out, in serving order, as (identifier, priority).
QStringList takeAll(CPETaskManager& queue)
{
    QStringList served;
    bool more = true;
    while (more) {
        CBaseProcessEngineTask* task = static_cast<CBaseProcessEngineTask*>(queue.getTaskToProcessAndRemoveIt(more));
        if (!task)
            break;
        served << QString("%1 %2").arg(task->id()).arg(task->priority());
        queue.onTaskFinished(task);
    }
    return served;
}

// Notes each picture of the after side and each save outcome the engine
// hands over: (pixels, full size) of a preview, (pixels, rectangle) of a view
// region, (saved) of a file.
void noteResults(CProcessEngine& engine, QList<QVariantList>* results)
{
    QObject::connect(&engine, &CProcessEngine::loResResultImageProcessed, [results](PixelDataPtr pixels, QSize size) {
        *results << QVariantList{QVariant::fromValue(pixels), size};
    });
    QObject::connect(&engine, &CProcessEngine::hiResResultImageProcessed, [results](PixelDataPtr pixels, QRect rect) {
        *results << QVariantList{QVariant::fromValue(pixels), rect};
    });
    QObject::connect(&engine, &CProcessEngine::fileSaveCompleated,
                     [results](bool saved) { *results << QVariantList{saved}; });
}

// The agent of the engine's picture.
std::shared_ptr<Orvo::Agent> agentOf(CProcessEngine& engine)
{
    return engine.state().agent;
}

// A queue of its own, whose tasks are taken out but never run.
struct LoneQueue
{
    CRenderResults results{nullptr};
    CPETaskManager queue{nullptr, std::make_shared<RenderSession>(), &results};
};

} // namespace

class TestRenderQueue : public QObject
{
    Q_OBJECT

    ProcessEngineSession m_session;
    QString m_picture;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.started);
        m_picture = m_session.writePicture("pattern.jpg");
        QVERIFY(!m_picture.isEmpty());
    }

    // A pool thread of the previous test's last task may still be returning;
    // it makes no further calls into this thread.
    void init() { QVERIFY(QThreadPool::globalInstance()->waitForDone(kTimeout)); }

    void taskKindsHaveTheirIdentifiersAndPriorities()
    {
        LoneQueue lone;
        CPETaskManager& queue = lone.queue;
        queue.addProcessEngineTask(new CLoResProcessEngineTask(false, true));
        queue.addProcessEngineTask(new CLoResProcessEngineTask(true, false));
        queue.addProcessEngineTask(new CHiResProcessEngineTask(true, QRect(0, 0, 10, 10), "after", 24));
        queue.addProcessEngineTask(new CLoupeProcessEngineTask(false, QRect(0, 0, 10, 10)));
        queue.addProcessEngineTask(new CPrintProcessEngineTask(10, 10, "cm", 300));
        queue.addProcessEngineTask(new CRotationProcessEngineTask());
        queue.addProcessEngineTask(new CSaveProcessEngineTask(true));
        queue.addProcessEngineTask(new CSnapshotProcessEngineTask("a"));
        QCOMPARE(takeAll(queue), QStringList({"SaveTaskId 100", "RotationTaskId 200", "PrintTaskId 350",
                                              "LoResTaskId0 400", "HiResTaskIdafter1 500", "LoupeTaskId 600",
                                              "SnapshotTaskId 600", "LoResTaskId1 601"}));

        // Every render request stamps the output profile on both parameter sets.
        CProcessEngine engine;
        QVERIFY(engine.openFile(m_picture));
        engine.processLoResInitialImage();
        QCOMPARE(engine.getLastTransformInParams().GetValueForKey("OutputICCProfile"), Orvo::Value("sRGB"));
        QVERIFY(waitUntilIdle(engine));
    }

    void aNewerRequestReplacesThePendingOneOfItsIdentifier()
    {
        LoneQueue lone;
        CPETaskManager& queue = lone.queue;
        int deleted = 0;
        auto add = [&](CBaseProcessEngineTask* task) {
            connect(task, &QObject::destroyed, [&] { ++deleted; });
            queue.addProcessEngineTask(task);
        };
        add(new CLoResProcessEngineTask(false, false));
        add(new CLoResProcessEngineTask(false, false));
        add(new CHiResProcessEngineTask(false, QRect(0, 0, 10, 10), "A", 24));
        add(new CHiResProcessEngineTask(false, QRect(0, 0, 10, 10), "B", 24));
        add(new CHiResProcessEngineTask(false, QRect(5, 5, 10, 10), "A", 24));
        add(new CLoupeProcessEngineTask(true, QRect(0, 0, 10, 10)));
        add(new CLoupeProcessEngineTask(false, QRect(0, 0, 10, 10)));
        QCOMPARE(deleted, 3);
        QCOMPARE(queue.pendingTaskCount(), 4);

        queue.clear();
        QCOMPARE(deleted, 7);
        QCOMPARE(queue.pendingTaskCount(), 0);
    }

    void urgentPreviewsComeBeforeViewRegions()
    {
        LoneQueue lone;
        CPETaskManager& queue = lone.queue;
        queue.addProcessEngineTask(new CLoResProcessEngineTask(true, false));
        queue.addProcessEngineTask(new CHiResProcessEngineTask(false, QRect(0, 0, 10, 10), "view", 24));
        queue.addProcessEngineTask(new CLoResProcessEngineTask(false, true));
        QCOMPARE(takeAll(queue), QStringList({"LoResTaskId0 400", "HiResTaskIdview0 500", "LoResTaskId1 601"}));
    }

    void viewZoomChoosesTheRegionScale_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("scale");
        QTest::newRow("24 %") << 24 << 2;
        QTest::newRow("25 %") << 25 << 1;
        QTest::newRow("74 %") << 74 << 1;
        QTest::newRow("75 %") << 75 << 0;
        QTest::newRow("200 %") << 200 << 0;
    }

    void viewZoomChoosesTheRegionScale()
    {
        QFETCH(int, zoom);
        QFETCH(int, scale);
        QCOMPARE(CHiResProcessEngineTask::scaleForZoom(zoom), scale);
    }

    void snapshotImagesKeepAtLeast499Pixels_data()
    {
        QTest::addColumn<int>("longerSide");
        QTest::addColumn<int>("scale");
        QTest::newRow("3000") << 3000 << 2;
        QTest::newRow("4000") << 4000 << 3;
        QTest::newRow("3990") << 3990 << 2;
        QTest::newRow("6000") << 6000 << 3;
        QTest::newRow("400") << 400 << 0;
    }

    void snapshotImagesKeepAtLeast499Pixels()
    {
        QFETCH(int, longerSide);
        QFETCH(int, scale);
        QCOMPARE(snapshotImageScale(longerSide), scale);
    }

    void theTimerServesOneTaskAtATimeByPriority()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        QStringList events;
        int running = 0;
        int mostRunning = 0;
        connect(&engine, &CProcessEngine::processingStarted, [&] { mostRunning = std::max(mostRunning, ++running); });
        connect(&engine, &CProcessEngine::processingFinished, [&] { --running; });
        connect(&engine, &CProcessEngine::fileSaveCompleated, [&](bool) { events << "save"; });
        connect(&engine, &CProcessEngine::hiResResultImageProcessed, [&] { events << "region"; });
        connect(&engine, &CProcessEngine::loResResultImageProcessed, [&] { events << "preview"; });

        engine.processLoResResultImage();
        engine.processHiResImage(false, "view", QRect(0, 0, 100, 100));
        engine.saveOpenedFile(m_session.filePath("saved.jpg"), 90, false, false, Orvo::kFileFormatJPEG);
        QVERIFY(engine.hasTasksForProcessing());
        QVERIFY(!engine.isProcessingActive());
        QVERIFY(QTest::qWaitFor([&] { return events.size() == 3; }, kTimeout));
        QCOMPARE(events, QStringList({"save", "region", "preview"}));
        QVERIFY(waitUntilIdle(engine));
        QCOMPARE(mostRunning, 1);
        QCOMPARE(running, 0);
    }

    void whileATaskRunsTheEngineSaysSo()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        // What else runs on Qt's global pool is no render of the engine's.
        QSemaphore otherWorkMayEnd;
        QThreadPool::globalInstance()->start(QRunnable::create([&] { otherWorkMayEnd.acquire(); }));
        const bool idleBesideOtherWork = !engine.isProcessingActive() && !engine.hasTasksForProcessing();
        otherWorkMayEnd.release();
        QVERIFY(idleBesideOtherWork);

        bool active = false;
        bool pending = false;
        connect(&engine, &CProcessEngine::processingStarted, [&] {
            active = engine.isProcessingActive();
            pending = engine.hasTasksForProcessing();
        });
        QSignalSpy started(&engine, &CProcessEngine::processingStarted);
        engine.processLoResInitialImage();
        QVERIFY(started.wait(kTimeout));
        QVERIFY(active);
        QVERIFY(pending);
        QVERIFY(waitUntilIdle(engine));
    }

    void clearingWaitsForTheRunningTask()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        QSignalSpy started(&engine, &CProcessEngine::processingStarted);
        QSignalSpy finished(&engine, &CProcessEngine::processingFinished);
        engine.processLoResResultImage();
        engine.processLoResInitialImage();
        QVERIFY(started.wait(kTimeout));
        // The wait serves none of this thread's other events: what they do comes after it.
        QObject elsewhere;
        bool servedElsewhere = false;
        QMetaObject::invokeMethod(&elsewhere, [&] { servedElsewhere = true; }, Qt::QueuedConnection);
        engine.resetBeforeOpen();
        QVERIFY(!servedElsewhere);
        QCOMPARE(finished.count(), started.count());
        QVERIFY(!engine.isPictureLoaded());
        QTRY_VERIFY(servedElsewhere);
    }

    void withoutAPictureRequestsQueueNothing()
    {
        CProcessEngine engine;
        engine.processLoResResultImage();
        engine.processLoResInitialImage();
        engine.processHiResImage(true, "view", QRect(0, 0, 10, 10));
        engine.processLoupeRect(true, QRect(0, 0, 10, 10));
        engine.processResultImageForPrinting(1, 1, "cm", 72);
        engine.createImageForSnapshot("");
        QVERIFY(!engine.hasTasksForProcessing());
        // A parameter change waits in the queue for a picture.
        engine.onCEPropertyIntChanged("KeystoningUpDown", 3);
        QVERIFY(engine.hasTasksForProcessing());
        QVERIFY(!engine.isProcessingActive());
    }

    void aRenderThatFailsTellsTheViews()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        QStringList events;
        connect(&engine, &CProcessEngine::processingStarted, [&] { events << "started"; });
        connect(&engine, &CProcessEngine::processingError, [&](int code) { events << QString("error %1").arg(code); });
        connect(&engine, &CProcessEngine::processingFinished, [&] { events << "finished"; });
        connect(&engine, &CProcessEngine::loResResultImageProcessed, [&] { events << "preview"; });

        // Four points on one spot make no rectangle.
        engine.addCEDictionaryParameters(dictionaryOf({{"KeystoningActive", true}, {"KeystoningMode", "Rectangle"}}));
        engine.setNormolizedKeystoningPointsOnOriginalImage({{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}});
        QVERIFY(QTest::qWaitFor([&] { return events.contains("finished"); }, kTimeout));
        QVERIFY(waitUntilIdle(engine));
        QCOMPARE(events, QStringList({"started", "error 0", "finished"}));
    }

    // A target made for one render is given back to the agent when the render
    // ends; the previews' targets stay for the next preview.
    void renderTargetsAreGivenBack_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("kept");
        QTest::newRow("loupe") << "loupe" << false;
        QTest::newRow("print") << "print" << false;
        QTest::newRow("snapshot image") << "snapshot" << false;
        QTest::newRow("saved file") << "save" << false;
        QTest::newRow("host output") << "host" << false;
        QTest::newRow("preview") << "preview" << true;
    }

    void renderTargetsAreGivenBack()
    {
        QFETCH(QString, kind);
        QFETCH(bool, kept);
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        const std::shared_ptr<Orvo::Agent> agent = agentOf(engine);
        QVERIFY(agent);
        const std::size_t targets = agent->TargetCount();
        const std::shared_ptr<TargetLease> preview = engine.state().resultPreviewTarget;
        QVERIFY(preview && *preview);

        QSignalSpy finished(&engine, &CProcessEngine::processingFinished);
        if (kind == "loupe")
            engine.processLoupeRect(false, QRect(10, 10, 50, 40));
        else if (kind == "print")
            engine.processResultImageForPrinting(10.0, 7.5, "cm", 72);
        else if (kind == "snapshot")
            engine.createImageForSnapshot(QString());
        else if (kind == "save")
            QVERIFY(engine.saveOpenedFileSync(m_session.filePath("given-back.jpg"), 90, false, false,
                                              Orvo::kFileFormatJPEG));
        else if (kind == "host")
            QVERIFY(engine.processOpenedImageForPS());
        else
            engine.processLoResResultImage();
        QVERIFY(waitUntilIdle(engine));

        // A target for one render leaves the agent with it; the preview's stays for the next preview.
        QCOMPARE(agent->TargetCount(), targets);
        if (kept) {
            QCOMPARE(engine.state().resultPreviewTarget, preview);
            QVERIFY(agent->GetTarget((*preview)->Name()));
        }
    }

    // However a render or its picture ends, the targets it used leave the
    // agent: the agent itself goes once the picture is closed or replaced.
    void targetLeasesLeaveTheAgentOnEveryPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("render cancelled") << "cancel";
        QTest::newRow("picture closed during a save") << "close";
        QTest::newRow("another picture opened during a save") << "open another";
        QTest::newRow("save that fails") << "error";
    }

    void targetLeasesLeaveTheAgentOnEveryPath()
    {
        QFETCH(QString, path);
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        std::weak_ptr<Orvo::Agent> agent = agentOf(engine);
        const std::size_t targets = agent.lock()->TargetCount();
        QSignalSpy started(&engine, &CProcessEngine::processingStarted);

        if (path == "cancel") {
            engine.processHiResImage(false, "view", QRect(0, 0, 200, 150));
            QVERIFY(started.wait(kTimeout));
            engine.resetBeforeOpen();
        } else if (path == "error") {
            QVERIFY(!engine.saveOpenedFileSync(m_session.filePath("no-such-folder/never.jpg"), 90, false, false,
                                               Orvo::kFileFormatJPEG));
        } else {
            engine.saveOpenedFile(m_session.filePath("interrupted.jpg"), 90, false, false, Orvo::kFileFormatJPEG);
            QVERIFY(started.wait(kTimeout));
            if (path == "close")
                engine.resetBeforeOpen();
            else
                QVERIFY(engine.openFile(m_picture));
        }
        QVERIFY(waitUntilIdle(engine));
        if (path == "cancel" || path == "close" || path == "open another")
            QVERIFY(agent.expired());
        else
            QCOMPARE(agent.lock()->TargetCount(), targets);
    }

    // While the first render of a kind runs, a second request of the same
    // identifier comes: a view's region gives way to it, hands back nothing
    // and reports no error; a preview is finished and shown first, so that a
    // drag shows the picture as it goes; a saved file is always written.
    void aNewerRequestCancelsTheRunningRenderThatGivesWay_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("preview") << "preview" << false;
        QTest::newRow("view region") << "region" << true;
        QTest::newRow("saved file") << "save" << false;
    }

    void aNewerRequestCancelsTheRunningRenderThatGivesWay()
    {
        QFETCH(QString, kind);
        QFETCH(bool, cancelled);
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        QList<QVariantList> results;
        noteResults(engine, &results);
        QSignalSpy errors(&engine, &CProcessEngine::processingError);
        QSignalSpy started(&engine, &CProcessEngine::processingStarted);
        QSignalSpy finished(&engine, &CProcessEngine::processingFinished);

        const QRect firstRegion(0, 0, 320, 240);
        const QRect secondRegion(40, 30, 200, 150);
        const auto request = [&](int number) {
            if (kind == "preview")
                engine.processLoResResultImage();
            else if (kind == "region")
                engine.processHiResImage(false, "view", number == 1 ? firstRegion : secondRegion);
            else
                engine.saveOpenedFile(m_session.filePath(QString("given-way-%1.jpg").arg(number)), 90, false, false,
                                      Orvo::kFileFormatJPEG);
        };
        // The first render has started (it waits for this slot) when the second request comes.
        connect(&engine, &CProcessEngine::processingStarted, this, [&] {
            if (started.count() == 1)
                request(2);
        });
        request(1);
        QVERIFY(QTest::qWaitFor([&] { return started.count() == 2 && finished.count() == 2; }, kTimeout));
        QVERIFY(waitUntilIdle(engine));
        QCOMPARE(errors.count(), 0);
        QCOMPARE(results.size(), cancelled ? 1 : 2);
        if (kind == "save") {
            QVERIFY(QFile::exists(m_session.filePath("given-way-1.jpg")));
            QVERIFY(QFile::exists(m_session.filePath("given-way-2.jpg")));
            return;
        }

        // What arrives last is the newer render, the same as an engine that had only that request renders.
        CProcessEngine alone;
        QVERIFY(openAndPreview(alone, m_picture));
        QList<QVariantList> expected;
        noteResults(alone, &expected);
        if (kind == "preview")
            alone.processLoResResultImage();
        else
            alone.processHiResImage(false, "view", secondRegion);
        QVERIFY(QTest::qWaitFor([&] { return !expected.isEmpty(); }, kTimeout));
        QVERIFY(waitUntilIdle(alone));
        QCOMPARE(results.last().at(1), expected.first().at(1));
        QVERIFY(samePixels(results.last().at(0).value<PixelDataPtr>(), expected.first().at(0).value<PixelDataPtr>()));
    }

    // A burst of changes, as a slider dragged by hand makes them: the
    // previews follow it while it goes, and the last one shown is of the
    // last value, the same as an engine asked for that value alone renders.
    void theLastPreviewOfABurstIsOfTheLastValue()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        QList<QVariantList> results;
        noteResults(engine, &results);
        constexpr int kSteps = 40;
        for (int step = 1; step <= kSteps; ++step) {
            engine.onCEPropertyBoolChanged("KeystoningActive", true);
            engine.onCEPropertyFloatChanged("KeystoningHorizon", -0.2f * step);
            // A hand's beat: the event loop turns between two steps.
            QCoreApplication::processEvents();
        }
        QVERIFY(waitUntilIdle(engine));
        QVERIFY(!results.isEmpty());
        QVERIFY(results.size() <= kSteps);

        CProcessEngine alone;
        QVERIFY(openAndPreview(alone, m_picture));
        const PixelDataPtr expected = previewAfterChange(alone, [&] {
            alone.onCEPropertyBoolChanged("KeystoningActive", true);
            alone.onCEPropertyFloatChanged("KeystoningHorizon", -0.2f * kSteps);
        });
        QVERIFY(expected);
        QCOMPARE(results.last().at(1).toSize(), alone.getCashedSizeOfProcessedResultImage());
        QVERIFY(samePixels(results.last().at(0).value<PixelDataPtr>(), expected));
    }

    // A render draws the parameters it started with: a change that comes
    // while it renders is drawn by the render it asks for, after it.
    void aRenderDrawsTheParametersItStartedWith()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        QList<QVariantList> results;
        noteResults(engine, &results);
        QSignalSpy started(&engine, &CProcessEngine::processingStarted);
        const auto setHorizon = [](CProcessEngine& target, float horizon) {
            target.onCEPropertyBoolChanged("KeystoningActive", true);
            target.onCEPropertyFloatChanged("KeystoningHorizon", horizon);
        };
        // The preview of the first value waits at its render step while the second value comes.
        engine.lockImageProcessing();
        setHorizon(engine, -2.0f);
        const bool firstStarted = started.wait(kTimeout);
        setHorizon(engine, -6.0f);
        engine.unLockImageProcessing();
        QVERIFY(firstStarted);
        QVERIFY(waitUntilIdle(engine));
        QCOMPARE(results.size(), 2);

        const float horizons[] = {-2.0f, -6.0f};
        for (int index = 0; index < 2; ++index) {
            const float horizon = horizons[index];
            CProcessEngine alone;
            QVERIFY(openAndPreview(alone, m_picture));
            const PixelDataPtr expected = previewAfterChange(alone, [&] { setHorizon(alone, horizon); });
            QVERIFY(expected);
            QVERIFY2(samePixels(results.at(index).at(0).value<PixelDataPtr>(), expected),
                     qPrintable(QString("preview %1 is not of the horizon %2").arg(index).arg(horizon)));
        }
    }

    // A render reaches nothing of its engine: a job made from a picture's
    // state alone renders in a session of its own, and its results carry
    // what it made. What the state becomes after the job was made is not
    // drawn: the preview is the one an engine renders for the parameters
    // the job was made of.
    void aJobRendersWithoutItsEngine()
    {
        const float horizon = -4.0f;
        EngineState state;
        Orvo::Image* image = loadTestPicture(m_picture);
        QVERIFY(image);
        state.picture = std::make_shared<COrvoImageProxy>(image, true, QString());
        state.agent = std::make_shared<Orvo::Agent>(image);
        state.resultParameters =
            dictionaryOf({{"KeystoningActive", true}, {"KeystoningHorizon", static_cast<double>(horizon)}});
        KeystoningProjection projection;
        const auto session = std::make_shared<RenderSession>();
        CRenderResults results(nullptr);
        QSignalSpy previews(&results, &CRenderResults::previewRendered);
        QSignalSpy outputs(&results, &CRenderResults::outputParametersChanged);
        QSignalSpy ended(&results, &CRenderResults::taskEnded);

        CLoResProcessEngineTask task(false, false);
        task.prepare([&](const RenderJobOrder& order) { return makeRenderJob(order, state, projection, session->filter()); },
                     session, &results);
        state.resultParameters.SetValueForKey("KeystoningHorizon", 0.0);
        session->taskStarted();
        task.run();

        QCOMPARE(ended.count(), 1);
        QCOMPARE(previews.count(), 1);
        QCOMPARE(outputs.count(), 1);
        QVERIFY(outputs.first().at(0).toBool());
        QVERIFY(outputs.first().at(1).value<Orvo::Dictionary>().HasKey("CropRectAuto"));
        const PixelDataPtr rendered = previews.first().at(1).value<PixelDataPtr>();

        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        const PixelDataPtr expected = previewAfterChange(engine, [&] {
            engine.onCEPropertyBoolChanged("KeystoningActive", true);
            engine.onCEPropertyFloatChanged("KeystoningHorizon", horizon);
        });
        QVERIFY(expected);
        QCOMPARE(previews.first().at(2).toSize(), engine.getCashedSizeOfProcessedResultImage());
        QVERIFY(samePixels(rendered, expected));
    }

    // The views ask for their regions many at a time while the user scrolls:
    // rendering them writes nothing to the log.
    void viewRegionsWriteNothingToTheLog()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        QSignalSpy regions(&engine, &CProcessEngine::hiResResultImageProcessed);
        RecordingLogger logger;
        ORVO_lmrv2::ILoggerInterface* previous = g_logger;
        g_logger = &logger;
        constexpr int kRegions = 4;
        bool rendered = true;
        for (int region = 0; region < kRegions && rendered; ++region) {
            engine.processHiResImage(false, "view", QRect(region * 40, 0, 40, 40));
            rendered = regions.wait(kTimeout) && waitUntilIdle(engine);
        }
        g_logger = previous;
        QVERIFY(rendered);
        QCOMPARE(regions.count(), kRegions);
        const QStringList lines = logger.takeLines();
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
    }

    // A turn takes the previews' targets, with their caches, off the agent:
    // however often the picture turns, the agent holds the same number.
    void turnsLeaveNoTargetsBehind()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        // Both previews and the sizes have their targets, as after every turn.
        engine.processLoResInitialImage();
        engine.calculateImageSize();
        QVERIFY(waitUntilIdle(engine));
        const std::shared_ptr<Orvo::Agent> agent = agentOf(engine);
        QVERIFY(agent);
        const std::size_t targets = agent->TargetCount();
        QVERIFY(targets > 0);
        for (int turn = 1; turn <= 10; ++turn) {
            QSignalSpy completed(&engine, &CProcessEngine::rotationCompleated);
            engine.rotateImageFromCurrentState(RotationDirections::QuarterTurnRight);
            QVERIFY(completed.wait(kTimeout));
            QVERIFY(waitUntilIdle(engine));
            QCOMPARE(agentOf(engine)->TargetCount(), targets);
        }
    }

    void aRegionForAnOlderSizeIsDroppedSilently()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        QSignalSpy region(&engine, &CProcessEngine::hiResResultImageProcessed);
        QSignalSpy errors(&engine, &CProcessEngine::processingError);
        QSignalSpy started(&engine, &CProcessEngine::processingStarted);
        QSignalSpy finished(&engine, &CProcessEngine::processingFinished);
        engine.processHiResImage(false, "view", QRect(0, 0, 100, 100));
        // The crop changes the output size before the region is rendered.
        engine.setCropRectValues(realArray({0.25, 0.25, 0.5, 0.5}));
        engine.onCEPropertyBoolChanged("CropActive", true);
        QVERIFY(QTest::qWaitFor([&] { return started.count() == 2 && finished.count() == 2; }, kTimeout));
        QVERIFY(waitUntilIdle(engine));
        QCOMPARE(engine.getCashedSizeOfProcessedResultImage(), QSize(160, 120));
        QCOMPARE(region.count(), 0);
        QCOMPARE(errors.count(), 0);
    }
};

QTEST_MAIN(TestRenderQueue)
#include "tst_renderQueue.moc"
