// The engine as an object: its identity, its meta-object, its reset before a
// picture is opened, and its answers while no picture is loaded.

#include "dictionaryTestSupport.h"
#include "performanceLogger/performanceLogger.h"
#include "processEngine/processEngine.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test runs each private slot below as its own case. Every case builds a fresh CProcessEngine,
// so engine state never carries over between cases. The performance logger is a process-wide
// instance, so the one case that uses it resets it at both ends.
class TestProcessEngineLifecycle : public QObject
{
    Q_OBJECT

private slots:
    void identity()
    {
        CProcessEngine engine;
        // The id is checked again after resetBeforeOpen at the end, so resetting must leave the
        // engine's identity alone.
        QCOMPARE(engine.id(), QString("ProcessEngine"));
        QCOMPARE(engine.getQObject(), &engine);
        // qobject_cast reaches an interface only through the meta-object, so this passes only if
        // the engine's meta-object declares ISerializableInterface.
        QCOMPARE(qobject_cast<ISerializableInterface*>(&engine), static_cast<ISerializableInterface*>(&engine));
        engine.resetBeforeOpen();
        QCOMPARE(engine.id(), QString("ProcessEngine"));
    }

    void everySignalIsPartOfTheMetaObject()
    {
        // Signatures must be in the normalized form that moc stores: no spaces after commas and
        // names exactly as declared. "PixelDataPtr, QSize" with a space would give -1 and fail.
        const QStringList signatures = {"fileSaveCompleated(bool)",
                                        "fileBatchCompleated(bool)",
                                        "fileOpenCompleated(bool)",
                                        "rotationCompleated(bool)",
                                        "processingStarted()",
                                        "initialImageSizeChanged(QSize)",
                                        "resultImageSizeChanged(QSize)",
                                        "loResInitialImageProcessed(PixelDataPtr,QSize)",
                                        "hiResInitialImageProcessed(PixelDataPtr,QRect,QSize)",
                                        "loResResultImageProcessed(PixelDataPtr,QSize)",
                                        "hiResResultImageProcessed(PixelDataPtr,QRect,QSize)",
                                        "loupeInitialImageProcessed(PixelDataPtr,QRect)",
                                        "loupeResultImageProcessed(PixelDataPtr,QRect)",
                                        "imageForSnapshotCreated(QString,QImage)",
                                        "printImageCreated(QImage)",
                                        "rotationProcessed(RotationDirections::RotationDirectionsEnum)",
                                        "removeResultHiResRect()",
                                        "removeInitialHiResRect()",
                                        "transformOutParamsChanged()",
                                        "trasformOutParamsSignalWasSent()",
                                        "processingFinished()",
                                        "processingError(int)",
                                        "snapshotWasRecalled(QString,OrvoNS::Dictionary)",
                                        "cafInfoUpdated(QString,QString)",
                                        "cafListContainsModule(bool)",
                                        "cafModuleLocalUnAvailable()",
                                        "ceParamsChanged()"};
        const QMetaObject& meta = CProcessEngine::staticMetaObject;
        // indexOfSignal takes a const char*, hence toLatin1. The message names the signature that
        // is missing.
        for (const QString& signature : signatures)
            QVERIFY2(meta.indexOfSignal(signature.toLatin1()) >= 0, qPrintable(signature));
    }

    // Test scripts time their actions by the engine's processing.
    void processingReachesThePerformanceLogger()
    {
        // Drops any logger left by earlier code so that only this case's action is reported.
        ORVO_lmrv2::CPerformanceLogger::resetInstance();
        const QSharedPointer<ORVO_lmrv2::CPerformanceLogger> logger = ORVO_lmrv2::CPerformanceLogger::getInstance();
        qint64 now = 0;
        // A fake clock that the case advances by hand, so the reported time is exact.
        logger->setClock([&now] { return now; });
        // The engine is created after the logger is set up. Nothing here connects the two, so the
        // emitted signals must reach the logger through the engine itself.
        CProcessEngine engine;
        logger->startUserAction("Open");
        now = 70;
        // Trace: the action starts at 0 and ends at 70, processing starts again at 90 and ends at
        // 120. The report expects one test with time 120, so the later processing extends the open
        // action instead of starting a second one.
        emit engine.processingFinished();
        now = 90;
        emit engine.processingStarted();
        logger->onActionTimer();
        now = 120;
        emit engine.processingFinished();
        logger->onActionTimer();

        // The temporary folder and the report in it are deleted when the folder goes out of scope.
        QTemporaryDir folder;
        logger->saveReport(folder.filePath("report.xml"));
        QFile report(folder.filePath("report.xml"));
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QByteArray text = report.readAll();
        // Exactly one test element, although processingFinished was emitted twice.
        QCOMPARE(text.count("<Test "), 1);
        QVERIFY(text.contains("<Test Name=\"Open\">"));
        QVERIFY(text.contains("<Time>120</Time>"));
        // The clock lambda holds a reference to the local `now`. Resetting before return keeps
        // that reference from outliving this function.
        ORVO_lmrv2::CPerformanceLogger::resetInstance();
    }

    void scriptsReachTheEngineByName()
    {
        const QMetaObject& meta = CProcessEngine::staticMetaObject;
        // indexOfMethod finds signals, slots and Q_INVOKABLE methods alike, so these names only
        // need to be reachable through the meta-object.
        for (const char* method : {"openFile(QString)", "generateFileFormat(QString)", "doProcessImage()",
                                   "addCEDictionaryParameters(OrvoNS::Dictionary)", "reprocessSnapshot(QString,bool)",
                                   "getHistogramData(bool)", "lockImageProcessing()", "isPictureChanged()",
                                   "isProcessingActive()", "getBeforeDictionary()", "getCropHeight()"})
            QVERIFY2(meta.indexOfMethod(method) >= 0, method);
        // getCropLeft must be an invokable method, not a slot, while inputFormat must be a slot.
        // The two checks tell the kinds apart.
        QCOMPARE(meta.method(meta.indexOfMethod("getCropLeft()")).methodType(), QMetaMethod::Method);
        QCOMPARE(meta.method(meta.indexOfMethod("inputFormat()")).methodType(), QMetaMethod::Slot);
    }

    void resetForgetsEverything()
    {
        CProcessEngine engine;
        // Fills every kind of state that reset must clear: parameters, keystoning points, a
        // snapshot and the save dictionary.
        engine.addCEDictionaryParameters(dictionaryOf({{"KeystoningActive", true}, {"CropActive", true}}));
        engine.setNormolizedKeystoningPointsOnOriginalImage({{0.2, 0.1}, {0.8, 0.15}, {0.9, 0.9}, {0.1, 0.95}});
        engine.createSnaphot("a");
        engine.setCurrentDictionaryAsSaveDictionary();

        engine.resetBeforeOpen();
        QVERIFY(!engine.isPictureLoaded());
        QVERIFY(engine.getLastTransformInParams().IsEmpty());
        QVERIFY(engine.getLastTransformOutParams().IsEmpty());
        QVERIFY(engine.getNormolizedKeystoningPointsOnOriginalImage().isEmpty());
        QCOMPARE(engine.getCurrentImageRotation(), 0);
        // A default QSize is (-1, -1) and is invalid, so the cached sizes must be back to unset.
        QVERIFY(!engine.getCashedSizeOfProcessedInitialImage().isValid());
        QVERIFY(!engine.getCashedSizeOfProcessedResultImage().isValid());
        QVERIFY(!engine.isAnyCorrectionApplyed(false));

        QSignalSpy recalled(&engine, &CProcessEngine::snapshotWasRecalled);
        engine.recallSnapshot("a");
        // The snapshot "a" made before the reset is gone: recalling it emits nothing.
        QCOMPARE(recalled.count(), 0);
    }

    void withoutAPictureThereIsNothingToDescribe()
    {
        CProcessEngine engine;
        // Every query here is answered without a loaded picture; none may need one.
        QVERIFY(!engine.isPictureChanged());
        QVERIFY(!engine.getOriginalImageSize().isValid());
        QVERIFY(!engine.getSizeOfProcessedInitialImage().isValid());
        QVERIFY(!engine.getSizeOfProcessedResultImage().isValid());
        QVERIFY(engine.getHistogramData(true).IsEmpty());
        for (const QString& text : {engine.inputFormat(), engine.inputMegapixels(), engine.bodyMaker(),
                                    engine.bodyModel(), engine.lens(), engine.getExifFilePath(),
                                    engine.getOpenedFilePath()})
            QVERIFY(text.isEmpty());
    }

    void sizesAreAnnouncedInitialFirst()
    {
        CProcessEngine engine;
        QStringList order;
        // Both lambdas run directly in this thread, so `order` is filled before calculateImageSize
        // returns.
        connect(&engine, &CProcessEngine::initialImageSizeChanged, [&](QSize) { order << "initial"; });
        connect(&engine, &CProcessEngine::resultImageSizeChanged, [&](QSize) { order << "result"; });
        // The two signals come even without a picture, initial before result.
        engine.calculateImageSize();
        QCOMPARE(order, QStringList({"initial", "result"}));
    }

    void anyCorrectionApplied_data()
    {
        QTest::addColumn<Orvo::Dictionary>("parameters");
        QTest::addColumn<bool>("ignoreCropRatio");
        QTest::addColumn<bool>("applied");
        QTest::newRow("nothing") << Orvo::Dictionary() << false << false;
        // False switches and the sRGB output profile do not count as corrections.
        QTest::newRow("keys at their defaults")
            << dictionaryOf({{"DistortionActive", false}, {"CropActive", false}, {"OutputICCProfile", "sRGB"}}) << false
            << false;
        QTest::newRow("volume") << dictionaryOf({{"AnamorphosisActive", true}, {"AnamorphosisType", "Spherical"}})
                                << false << true;
        // With CropAuto on and no crop rectangle, a crop ratio alone counts as a correction,
        // unless the next row turns on ignoring the crop ratio.
        QTest::newRow("crop ratio alone")
            << dictionaryOf({{"CropActive", true}, {"CropAuto", true}, {"CropRatio", 1.5}}) << false << true;
        QTest::newRow("crop ratio alone, ignored")
            << dictionaryOf({{"CropActive", true}, {"CropAuto", true}, {"CropRatio", 1.5}}) << true << false;
    }

    void anyCorrectionApplied()
    {
        QFETCH(Orvo::Dictionary, parameters);
        QFETCH(bool, ignoreCropRatio);
        QFETCH(bool, applied);
        CProcessEngine engine;
        // The flag is set before the parameters arrive, as the rows expect.
        engine.setIgnoreCropRatio(ignoreCropRatio);
        engine.addCEDictionaryParameters(parameters);
        QCOMPARE(engine.isAnyCorrectionApplyed(false), applied);
    }

    void keystoningPointsAreACorrection()
    {
        CProcessEngine engine;
        // No parameter is set, so the answer comes from the points alone. These corners match the
        // starting rectangle used in the parameters tests, but they are listed in another order.
        engine.setNormolizedKeystoningPointsOnOriginalImage({{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}});
        QVERIFY(engine.isAnyCorrectionApplyed(true));
    }

    void fileFormatsByExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("format");
        // Extensions match regardless of case: "TIF" and "tiff" give the same code.
        QTest::newRow("tif in capitals") << "/p/PICTURE.TIF" << 1;
        QTest::newRow("tiff") << "/p/picture.tiff" << 1;
        QTest::newRow("nef in capitals") << "/p/D800.NEF" << 7;
        QTest::newRow("dng") << "a.dng" << 3;
        QTest::newRow("rw2") << "a.rw2" << 13;
        QTest::newRow("jpeg") << "/p/picture.jpeg" << 0;
        // A path with no extension gives the same code as jpeg.
        QTest::newRow("no extension") << "/p/picture" << 0;
    }

    void fileFormatsByExtension()
    {
        QFETCH(QString, path);
        QFETCH(int, format);
        CProcessEngine engine;
        // generateFileFormat returns an enum, so it is cast to compare with the row's int.
        QCOMPARE(static_cast<int>(engine.generateFileFormat(path)), format);
    }
};

// QTEST_MAIN creates the application object and runs the slots. The .moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestProcessEngineLifecycle)
#include "tst_processEngineLifecycle.moc"
