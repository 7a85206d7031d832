// A real picture file opened, rendered on the worker and mapped through the
// real correction engine: previews, view regions, loupe, print, snapshot
// image, thumbnail, histogram, rotation and the reset before the next picture.

#include "dictionaryTestSupport.h"
#include "engineRenderWaits.h"
#include "processEngine/processEngine.h"
#include "processEngineSession.h"
#include "renderedPixels.h"
#include "testPictures.h"

#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

namespace {

// Maps a point with one mapping index and feeds the result back through another. The tests pass
// the pairs (4, 5) and (1, 0) and expect the start point back within 1e-2, so drift in either
// direction of a pair fails the check.
QPointF roundTrip(CProcessEngine& engine, const QPointF& point, int there, int back)
{
    return engine.mapPoint(engine.mapPoint(point, there), back);
}

// Checks each axis on its own against the same tolerance, so this is a square box rather than a
// distance. A point off by 0.9 in both x and y passes at tolerance 1, although its distance is
// about 1.27.
bool near(const QPointF& a, const QPointF& b, qreal tolerance)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}

// Forwards to renderedChannel so the pixel checks below read with one short name; only channels 0
// to 2 are compared.
int channelAt(const PixelDataPtr& pixels, int x, int y, int channel)
{
    return renderedChannel(pixels, x, y, channel);
}

} // namespace

// Every slot builds its own CProcessEngine on the stack, so no engine state carries from one test
// to the next; only the session and the picture path written in initTestCase are shared.
class TestProcessEngineRendering : public QObject
{
    Q_OBJECT

    ProcessEngineSession m_session;
    // Path of the 320 x 240 JPEG pattern written once for all tests. Tests that need another
    // format or orientation write their own file through m_session.
    QString m_picture;

private slots:
    // A pool thread of the previous test's last task may still be returning;
    // it makes no further calls into this thread.
    void init() { QVERIFY(QThreadPool::globalInstance()->waitForDone(kTimeout)); }

    // Runs once before all slots. If the session did not start or the picture could not be
    // written, every later test would open an empty path, so the run stops here.
    void initTestCase()
    {
        QVERIFY(m_session.started);
        m_picture = m_session.writePicture("pattern.jpg");
        QVERIFY(!m_picture.isEmpty());
    }

    // The spies and lambdas are attached before the open, so the emissions of the very first open
    // are captured; order records the signals in the sequence their lambdas ran.
    void openingRendersThePicture()
    {
        QStringList order;
        CProcessEngine engine;
        QSignalSpy opened(&engine, &CProcessEngine::fileOpenCompleated);
        QSignalSpy resultSize(&engine, &CProcessEngine::resultImageSizeChanged);
        connect(&engine, &CProcessEngine::processingStarted, [&] { order << "started"; });
        connect(&engine, &CProcessEngine::loResResultImageProcessed, [&] { order << "preview"; });
        connect(&engine, &CProcessEngine::transformOutParamsChanged, [&] { order << "output"; });
        connect(&engine, &CProcessEngine::trasformOutParamsSignalWasSent, [&] { order << "output sent"; });
        connect(&engine, &CProcessEngine::processingFinished, [&] { order << "finished"; });

        // openAndPreview hands back the first preview. Its channels are compared with patternValue
        // within 8, which leaves room for JPEG loss; the TIFF test below allows only 1.
        const PixelDataPtr preview = openAndPreview(engine, m_picture);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().at(0).toBool(), true);
        QVERIFY(preview);
        QCOMPARE(QSize(preview->Width(), preview->Height()), QSize(320, 240));
        // In the format the views show, so that nothing converts it on the way to the screen.
        QCOMPARE(preview->SampleLayout(), int(Orvo::kSampleLayoutRGB32));
        // Two corners and one interior point catch a shifted, mirrored or cropped preview without
        // comparing every pixel.
        for (const QPoint& p : {QPoint(0, 0), QPoint(123, 45), QPoint(319, 239)})
            for (int c = 0; c < 3; ++c)
                QVERIFY(qAbs(channelAt(preview, p.x(), p.y(), c) - patternValue(p.x(), p.y(), c, 1)) <= 8);
        // The expected sequence puts the preview before the output parameters and both before
        // finished, so a listener that waits for finished can rely on having the preview already.
        QCOMPARE(order, QStringList({"started", "preview", "output", "output sent", "finished"}));
        // Exactly one result size change is counted for the whole open, so size listeners redo
        // their layout once per picture.
        QCOMPARE(resultSize.count(), 1);
        QCOMPARE(engine.getCashedSizeOfProcessedResultImage(), QSize(320, 240));
        QCOMPARE(engine.getOriginalImageSize(), QSize(320, 240));
        QCOMPARE(engine.inputFormat(), QString("JPG"));
        // 320 x 240 is 76,800 pixels, or 0.0768 megapixels, which shows as "0.1" with one decimal.
        QCOMPARE(engine.inputMegapixels(), QString("0.1"));
        QCOMPARE(engine.bodyMaker(), QString("Orvo Test Cameras"));
        QCOMPARE(engine.bodyModel(), QString("Pattern 1"));
        // A freshly opened picture counts as unchanged with no correction applied;
        // parametersChangeThePreviewAndTheMapping checks that a crop turns both to true.
        QVERIFY(!engine.isPictureChanged());
        QVERIFY(!engine.isAnyCorrectionApplyed(false));
    }

    // A host or a script may set the horizon and ask for a print as soon as a
    // picture opens: its size is known from the open, before its first
    // preview, and the print is the one made once the picture is shown.
    void aPictureJustOpenedKnowsItsSize()
    {
        const QSize size(320, 240);
        QImage prints[2];
        // The same sequence runs twice: once asking for the print before the first previews
        // finish, once after waiting for idle. Requiring equal prints means a print asked for
        // early is not made from partly set up state.
        for (const bool shownFirst : {false, true}) {
            CProcessEngine engine;
            QSignalSpy initialSize(&engine, &CProcessEngine::initialImageSizeChanged);
            QSignalSpy resultSize(&engine, &CProcessEngine::resultImageSizeChanged);
            QSignalSpy printed(&engine, &CProcessEngine::printImageCreated);
            QVERIFY(engine.openFile(m_picture));
            engine.processLoResInitialImage();
            engine.processLoResResultImage();
            if (shownFirst) {
                QVERIFY(waitUntilIdle(engine));
            } else {
                // Without any wait, the cached sizes and one signal of each size kind are already
                // there right after the processing calls. This is what lets a host act before the
                // first preview lands.
                QCOMPARE(engine.getCashedSizeOfProcessedInitialImage(), size);
                QCOMPARE(engine.getCashedSizeOfProcessedResultImage(), size);
                QCOMPARE(initialSize.count(), 1);
                QCOMPARE(resultSize.count(), 1);
            }
            // The horizon goes through the single-property entry points, the path a host or script
            // uses, rather than through a dictionary.
            engine.onCEPropertyBoolChanged("KeystoningActive", true);
            engine.onCEPropertyFloatChanged("KeystoningHorizon", 5.0f);
            engine.processResultImageForPrinting(10, 7.5, "cm", 72);
            QVERIFY(printed.wait(kTimeout));
            // Waiting for idle after the print lets each iteration's engine leave scope with no
            // task still running for it.
            QVERIFY(waitUntilIdle(engine));
            prints[shownFirst ? 1 : 0] = printed.first().first().value<QImage>();
        }
        QVERIFY(!prints[0].isNull());
        // QImage equality compares size, format and every pixel, so the two print paths must match
        // exactly.
        QCOMPARE(prints[0], prints[1]);
    }

    // A change that alters nothing on the picture (the program switches the
    // automatic crop on as a picture is set up on its first preview) is
    // rendered and reported, but its preview, the same as the one shown, is
    // not shown again; a change that alters the picture is.
    void aPreviewOfThePictureShownIsNotShownAgain()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        // The spies are made after the first preview, so they count only what the crop change
        // brings.
        QSignalSpy previews(&engine, &CProcessEngine::loResResultImageProcessed);
        QSignalSpy outputs(&engine, &CProcessEngine::transformOutParamsChanged);
        QVERIFY(engine.addCEDictionaryParameters(dictionaryOf({{"CropActive", true}, {"CropAuto", true}})));
        QVERIFY(waitUntilIdle(engine));
        QCOMPARE(outputs.count(), 1);
        // The automatic crop leaves the pixels as shown: one output-parameters signal but no new
        // preview.
        QCOMPARE(previews.count(), 0);

        engine.onCEPropertyBoolChanged("KeystoningActive", true);
        engine.onCEPropertyFloatChanged("KeystoningHorizon", 3.0f);
        QVERIFY(waitUntilIdle(engine));
        // A horizon of 3 changes the pixels, so this time exactly one preview comes back.
        QCOMPARE(previews.count(), 1);
    }

    // A 16-bit TIFF reaches the views as 8-bit pixels of the same picture:
    // the preview, a view region and the full-size loupe.
    void aSixteenBitTiffRendersForTheViews()
    {
        // Only the sample type and file format differ from the default test picture.
        TestPicture deep;
        deep.sampleType = Orvo::kSampleTypeUInt16;
        deep.format = Orvo::kFileFormatTIFF;
        const QString path = m_session.writePicture("pattern16.tif", deep);
        QVERIFY(!path.isEmpty());

        CProcessEngine engine;
        const PixelDataPtr preview = openAndPreview(engine, path);
        QVERIFY(preview);
        QCOMPARE(engine.inputFormat(), QString("TIFF"));
        // The views receive 8-bit samples. The tolerance of 1 below allows only rounding from 16
        // to 8 bits.
        QCOMPARE(preview->SampleType(), int(Orvo::kSampleTypeUInt8));
        QCOMPARE(QSize(preview->Width(), preview->Height()), QSize(320, 240));
        for (const QPoint& p : {QPoint(0, 0), QPoint(123, 45), QPoint(319, 239)})
            for (int c = 0; c < 3; ++c)
                QVERIFY(qAbs(channelAt(preview, p.x(), p.y(), c) - patternValue(p.x(), p.y(), c, 1)) <= 1);

        QSignalSpy region(&engine, &CProcessEngine::hiResResultImageProcessed);
        // A 120 x 80 region at the starting zoom comes back as 30 x 20, a quarter per side, as
        // aViewRegionRendersAtTheZoomScale explains.
        engine.processHiResImage(false, "single", QRect(100, 50, 120, 80));
        QVERIFY(region.wait(kTimeout));
        const PixelDataPtr regionPixels = region.first().at(0).value<PixelDataPtr>();
        QCOMPARE(regionPixels->SampleType(), int(Orvo::kSampleTypeUInt8));
        QCOMPARE(regionPixels->SampleLayout(), int(Orvo::kSampleLayoutRGB32));
        QCOMPARE(QSize(regionPixels->Width(), regionPixels->Height()), QSize(30, 20));

        QVERIFY(waitUntilIdle(engine));
        QSignalSpy loupe(&engine, &CProcessEngine::loupeResultImageProcessed);
        // The loupe renders at full size, so 50 x 40 comes out. Each pixel is compared with the
        // pattern shifted by the rect origin: loupe (17, 29) must match pattern (27, 49).
        engine.processLoupeRect(false, QRect(10, 20, 50, 40));
        QVERIFY(loupe.wait(kTimeout));
        const PixelDataPtr loupePixels = loupe.first().at(0).value<PixelDataPtr>();
        QCOMPARE(QSize(loupePixels->Width(), loupePixels->Height()), QSize(50, 40));
        for (const QPoint& p : {QPoint(0, 0), QPoint(17, 29), QPoint(49, 39)})
            for (int c = 0; c < 3; ++c)
                QVERIFY(qAbs(channelAt(loupePixels, p.x(), p.y(), c) - patternValue(p.x() + 10, p.y() + 20, c, 1)) <= 1);
    }

    // The before preview reports the full 320 x 240 size. Because it carries no correction
    // outputs, asking for it emits no transformOutParamsChanged.
    void theBeforePictureHasItsOwnPreview()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        QSignalSpy before(&engine, &CProcessEngine::loResInitialImageProcessed);
        QSignalSpy output(&engine, &CProcessEngine::transformOutParamsChanged);
        engine.processLoResInitialImage();
        QVERIFY(before.wait(kTimeout));
        QCOMPARE(before.first().at(1).toSize(), QSize(320, 240));
        QCOMPARE(output.count(), 0);
    }

    void aViewRegionRendersAtTheZoomScale()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        QSignalSpy region(&engine, &CProcessEngine::hiResResultImageProcessed);
        engine.processHiResImage(false, "single", QRect(100, 50, 120, 80));
        QVERIFY(region.wait(kTimeout));
        const PixelDataPtr pixels = region.first().at(0).value<PixelDataPtr>();
        // The signal carries the requested rect as given and, as its third value, the part of it
        // that lies on the picture.
        QCOMPARE(region.first().at(1).toRect(), QRect(100, 50, 120, 80));
        QCOMPARE(region.first().at(2).toSize(), QSize(120, 80));
        // The views start at 24 %: a quarter of the full size.
        QCOMPARE(QSize(pixels->Width(), pixels->Height()), QSize(30, 20));

        engine.processHiResImage(false, "single", QRect(300, 0, 100, 100));
        QVERIFY(region.wait(kTimeout));
        // The rect (300, 0, 100, 100) reaches past the 320-pixel width, so only x 300 to 320 lies
        // on the picture and the reported size is clipped to 20 x 100.
        QCOMPARE(region.last().at(2).toSize(), QSize(20, 100));

        // The views hand over their zoom: at 50 % half the size, at 100 % the full size.
        int zoom = 50;
        // The callable is read on each region request. The loop sets zoom to 100 after its first
        // pass, so 50 % gives 60 x 40 and 100 % gives 120 x 80 for the same rect.
        engine.setViewZoomSource([&zoom] { return zoom; });
        for (const QSize expected : {QSize(60, 40), QSize(120, 80)}) {
            // Each pass starts from an idle engine so that region.last() answers this pass's
            // request.
            QVERIFY(waitUntilIdle(engine));
            engine.processHiResImage(false, "single", QRect(100, 50, 120, 80));
            QVERIFY(region.wait(kTimeout));
            const PixelDataPtr zoomed = region.last().at(0).value<PixelDataPtr>();
            QCOMPARE(QSize(zoomed->Width(), zoomed->Height()), expected);
            zoom = 100;
        }
    }

    void theLoupeGetsItsRectangleAtFullSize()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        QSignalSpy loupe(&engine, &CProcessEngine::loupeResultImageProcessed);
        QSignalSpy started(&engine, &CProcessEngine::processingStarted);
        engine.processLoupeRect(false, QRect(10, 20, 50, 40));
        QVERIFY(loupe.wait(kTimeout));
        const PixelDataPtr pixels = loupe.first().at(0).value<PixelDataPtr>();
        QCOMPARE(QSize(pixels->Width(), pixels->Height()), QSize(50, 40));
        QCOMPARE(loupe.first().at(1).toRect(), QRect(10, 20, 50, 40));
        // The loupe path emits no processingStarted.
        QCOMPARE(started.count(), 0);

        QVERIFY(waitUntilIdle(engine));
        // A loupe rect as wide as the whole 320-pixel picture queues no task at all; only the
        // pending state right after the call is checked.
        engine.processLoupeRect(false, QRect(0, 0, 320, 40));
        QVERIFY(!engine.hasTasksForProcessing());
    }

    void printAndSnapshotImages()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        QSignalSpy printed(&engine, &CProcessEngine::printImageCreated);
        engine.processResultImageForPrinting(10, 7.5, "cm", 72);
        QVERIFY(printed.wait(kTimeout));
        QVERIFY(!printed.first().at(0).value<QImage>().isNull());

        QSignalSpy snapshotImage(&engine, &CProcessEngine::imageForSnapshotCreated);
        QVERIFY(waitUntilIdle(engine));
        // A snapshot asked for under "missing" queues no task, while the next call produces the
        // image.
        engine.createImageForSnapshot("missing");
        QVERIFY(!engine.hasTasksForProcessing());
        engine.createImageForSnapshot("");
        QVERIFY(snapshotImage.wait(kTimeout));
        QCOMPARE(snapshotImage.first().at(0).toString(), QString());
        // Fitted into 500 x 500 pixels.
        QCOMPARE(snapshotImage.first().at(1).value<QImage>().size(), QSize(500, 375));
    }

    void parametersChangeThePreviewAndTheMapping()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        const Orvo::Dictionary crop =
            dictionaryOf({{"CropActive", true}, {"CropAuto", false}, {"CropRect", realArray({0.25, 0.25, 0.5, 0.5})}});
        bool changed = false;
        // The crop goes through a dictionary, and previewAfterChange returns the preview that
        // follows it. The rect (0.25, 0.25, 0.5, 0.5) of 320 x 240 gives 160 x 120.
        const PixelDataPtr cropped = previewAfterChange(engine, [&] { changed = engine.addCEDictionaryParameters(crop); });
        QVERIFY(changed);
        QVERIFY(cropped);
        QCOMPARE(QSize(cropped->Width(), cropped->Height()), QSize(160, 120));
        QCOMPARE(engine.getEffectiveCropRect(), QRectF(0.25, 0.25, 0.5, 0.5));
        QVERIFY(engine.isPictureChanged());
        QVERIFY(engine.isAnyCorrectionApplyed(false));

        // Points map in the uncropped output: a crop alone moves none.
        QVERIFY(near(engine.mapPoint(QPointF(100, 70), 4), QPointF(100, 70), 1e-3));
        QVERIFY(near(engine.mapPoint(QPointF(100, 70), 0), QPointF(100, 70), 1e-3));
        // A point inside the picture is kept as it is. In the next line, x = -30 is pulled to 0
        // and y = 100, already inside, is kept.
        QCOMPARE(engine.fitPointToImage(QPointF(20, 30)), QPointF(20, 30));
        QVERIFY(near(engine.fitPointToImage(QPointF(-30, 100)), QPointF(0, 100), 1e-3));
        QCOMPARE(engine.getSizeOfProcessedResultImage(), QSize(160, 120));
    }

    // The views hold the previews they show: a later preview is written only into memory that
    // nobody holds any more.
    void previewsReuseOnlyMemoryNobodyHolds()
    {
        // Copies Stride times Height bytes, so a later comparison shows whether the buffer was
        // written over while it was still held.
        const auto bytesOf = [](const PixelDataPtr& pixels) {
            return QByteArray(static_cast<const char*>(pixels->Buffer()), int(pixels->Stride()) * pixels->Height());
        };
        CProcessEngine engine;
        PixelDataPtr shown = openAndPreview(engine, m_picture);
        QVERIFY(shown);
        const QByteArray shownBytes = bytesOf(shown);
        const PixelDataPtr turned = previewAfterChange(engine, [&] {
            engine.addCEDictionaryParameters(dictionaryOf({{"KeystoningActive", true}, {"KeystoningHorizon", 4.0}}));
        });
        QVERIFY(turned);
        // While shown is still held, the turned preview must land in other memory, and the shown
        // bytes stay as they were.
        QVERIFY(turned->Buffer() != shown->Buffer());
        QCOMPARE(bytesOf(shown), shownBytes);

        const QByteArray turnedBytes = bytesOf(turned);
        const void* const letGo = shown->Buffer();
        // Dropping the last hold on the first preview makes its memory free; the next preview is
        // expected at exactly that address, while turned, still held, keeps its bytes.
        shown.reset();
        const PixelDataPtr straight = previewAfterChange(
            engine, [&] { engine.addCEDictionaryParameters(dictionaryOf({{"KeystoningHorizon", 0.0}})); });
        QVERIFY(straight);
        QVERIFY(straight->Buffer() == letGo);
        QCOMPARE(bytesOf(turned), turnedBytes);
    }

    void pointsRoundTripThroughACorrection()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        QVERIFY(previewAfterChange(engine, [&] {
            engine.addCEDictionaryParameters(dictionaryOf({{"KeystoningActive", true}, {"KeystoningHorizon", 5.0},
                                                           {"AnamorphosisActive", true},
                                                           {"AnamorphosisType", "Cylindrical"}}));
        }));
        // The spy is made after the call, so the test relies on the before preview arriving later,
        // during the event loop that wait runs.
        engine.processLoResInitialImage();
        QSignalSpy before(&engine, &CProcessEngine::loResInitialImageProcessed);
        QVERIFY(before.wait(kTimeout));

        for (const QPointF& point : {QPointF(40, 30), QPointF(160, 120), QPointF(290, 200)}) {
            const QPointF onPicture = engine.mapPoint(point, 4);
            // Each sample point must move under mapping 4, so a round trip that returns it cannot
            // pass as two maps that do nothing.
            QVERIFY2(!near(onPicture, point, 0.5), "the correction moves points");
            QVERIFY(near(roundTrip(engine, point, 4, 5), point, 1e-2));
            QVERIFY(near(roundTrip(engine, point, 1, 0), point, 1e-2));
        }
    }

    void keystoningPointsReachTheRenderProjected()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        engine.addCEDictionaryParameters(dictionaryOf({{"AnamorphosisActive", true},
                                                       {"AnamorphosisType", "Spherical"},
                                                       {"KeystoningActive", true},
                                                       {"KeystoningMode", "Rectangle"}}));
        // Four corner points are set in normalised coordinates of the original picture, in the
        // Rectangle mode enabled just above.
        engine.setNormolizedKeystoningPointsOnOriginalImage({{0.2, 0.1}, {0.8, 0.15}, {0.85, 0.9}, {0.15, 0.88}});
        QSize inputSize;
        const Orvo::Dictionary prepared =
            engine.prepareDictionaryForProcessing(engine.getLastTransformInParams(), &inputSize);
        const Orvo::ValueArray points = prepared.GetValueForKey("KeystoningPoints").AsValueArray();
        // Four points of two coordinates each give 8 values.
        QCOMPARE(points.Count(), 8);
        QVERIFY(inputSize.isValid());
        // The volume correction moves a point near the edge.
        QVERIFY(qAbs(points[0].AsDouble() - 0.2) > 1e-4);
        for (int i = 0; i < points.Count(); ++i)
            QVERIFY(points[i].AsDouble() > 0 && points[i].AsDouble() < 1);
    }

    // The points are normalised to the picture as it is stored: a picture
    // turned by its camera orientation has them checked on its stored size,
    // not on the turned size of its previews.
    void keystoningPointsOfATurnedPictureAreCheckedOnItsStoredSize()
    {
        TestPicture sideways;
        sideways.orientation = 6;
        const QString path = m_session.writePicture("sideways.jpg", sideways);
        QVERIFY(!path.isEmpty());
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, path));
        // The sideways file opens turned: rotation 1, and the before preview has its sides swapped
        // to 240 x 320.
        QCOMPARE(engine.getCurrentImageRotation(), 1);
        QCOMPARE(engine.getCashedSizeOfProcessedInitialImage(), QSize(240, 320));

        QSignalSpy errors(&engine, &CProcessEngine::processingError);
        const PixelDataPtr corrected = previewAfterChange(engine, [&] {
            engine.addCEDictionaryParameters(
                dictionaryOf({{"KeystoningActive", true}, {"KeystoningMode", "Rectangle"}}));
            engine.setNormolizedKeystoningPointsOnOriginalImage(
                {{0.2, 0.1}, {0.15, 0.9}, {0.85, 0.88}, {0.8, 0.12}});
        });
        QVERIFY(corrected);
        QCOMPARE(errors.count(), 0);
        QSize checkedSize;
        engine.prepareDictionaryForProcessing(engine.getLastTransformInParams(), &checkedSize);
        // The size reported for checking the points is the stored 320 x 240, not the turned 240 x
        // 320, and the correction raises no processingError.
        QCOMPARE(checkedSize, QSize(320, 240));
    }

    void rotationTurnsThePreviewsAndTheCrop()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        QSignalSpy turned(&engine, &CProcessEngine::rotationProcessed);
        QSignalSpy completed(&engine, &CProcessEngine::rotationCompleated);
        QSignalSpy preview(&engine, &CProcessEngine::loResResultImageProcessed);

        engine.rotateImageFromCurrentState(RotationDirections::QuarterTurnLeft);
        // rotationProcessed has already fired once when the call returns, and the current rotation
        // already reads 3. rotationCompleated arrives later, carrying true.
        QCOMPARE(turned.count(), 1);
        QCOMPARE(turned.first().at(0).value<RotationDirections::RotationDirectionsEnum>(),
                 RotationDirections::QuarterTurnLeft);
        QCOMPARE(engine.getCurrentImageRotation(), 3);
        QVERIFY(completed.wait(kTimeout));
        QCOMPARE(completed.first().at(0).toBool(), true);
        QTRY_VERIFY_WITH_TIMEOUT(!engine.hasTasksForProcessing(), kTimeout);
        // After the quarter turn, the latest preview has its sides swapped to 240 x 320.
        QCOMPARE(preview.last().at(1).toSize(), QSize(240, 320));

        // For each of the four turns from the initial state, a crop set and read back must match
        // to 1e-12, so converting between turned and unturned frames loses nothing.
        for (int rotation = 0; rotation < 4; ++rotation) {
            engine.rotateImageFromInitialState(static_cast<RotationDirections::RotationDirectionsEnum>(rotation));
            engine.setCropRect(QRectF(0.1, 0.2, 0.3, 0.4));
            const QRectF back = engine.getCropRect();
            QVERIFY2(qAbs(back.x() - 0.1) < 1e-12 && qAbs(back.y() - 0.2) < 1e-12
                         && qAbs(back.width() - 0.3) < 1e-12 && qAbs(back.height() - 0.4) < 1e-12,
                     qPrintable(QString::number(rotation)));
        }
        engine.rotateImageFromInitialState(RotationDirections::QuarterTurnRight);
        // This rect is set in the quarter-right frame. Read back in the unturned frame, its origin
        // is (0.1, 0.2), the same crop the loop used.
        engine.setCropRect(QRectF(0.4, 0.1, 0.4, 0.3));
        engine.rotateImageFromInitialState(RotationDirections::NoRotation);
        const QRectF unrotated = engine.getCropRect();
        QVERIFY(qAbs(unrotated.x() - 0.1) < 1e-12 && qAbs(unrotated.y() - 0.2) < 1e-12);
        QTRY_VERIFY_WITH_TIMEOUT(!engine.hasTasksForProcessing(), kTimeout);
    }

    void turningFurtherWrapsAround()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        QSignalSpy turned(&engine, &CProcessEngine::rotationProcessed);
        engine.rotateImageFromCurrentState(RotationDirections::QuarterTurnLeft);
        engine.rotateImageFromCurrentState(RotationDirections::QuarterTurnRight);
        // A left and a right quarter turn cancel to 0, and the signal reports the last direction
        // asked for.
        QCOMPARE(engine.getCurrentImageRotation(), 0);
        QCOMPARE(turned.last().at(0).value<RotationDirections::RotationDirectionsEnum>(),
                 RotationDirections::QuarterTurnRight);
        // A negative sum is brought back into 0 to 3.
        engine.rotateImageFromCurrentState(static_cast<RotationDirections::RotationDirectionsEnum>(-1));
        // From 0, a turn of -1 gives -1, which is brought back into range as 3.
        QCOMPARE(engine.getCurrentImageRotation(), 3);
        engine.rotateImageFromInitialState(RotationDirections::HalfTurn);
        engine.rotateImageFromInitialState(RotationDirections::HalfTurn);
        // Five turn calls yield four rotationProcessed signals.
        QCOMPARE(turned.count(), 4);
        QTRY_VERIFY_WITH_TIMEOUT(!engine.hasTasksForProcessing(), kTimeout);
    }

    void thumbnailsRenderOnlyWhileIdle()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        const PixelDataPtr model = patternPixels(80, 60, Orvo::kSampleTypeUInt8);
        // While idle, a thumbnail is rendered from the given pixels at their own size, 80 x 60.
        const PixelDataPtr thumbnail = engine.processThumbnailImage(Orvo::Dictionary(), model);
        QVERIFY(thumbnail);
        QCOMPARE(QSize(thumbnail->Width(), thumbnail->Height()), QSize(80, 60));

        engine.processLoResResultImage();
        // With a preview queued, the thumbnail call returns null instead of rendering.
        QVERIFY(!engine.processThumbnailImage(Orvo::Dictionary(), model));
        QTRY_VERIFY_WITH_TIMEOUT(!engine.hasTasksForProcessing(), kTimeout);
    }

    void theHistogramIsComputedWhenAsked()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        // Both values of the flag must give a non-empty HistogramData dictionary.
        const Orvo::Dictionary histogram = engine.getHistogramData(false);
        QVERIFY(!histogram.GetValueForKey("HistogramData").AsDictionary().IsEmpty());
        QVERIFY(!engine.getHistogramData(true).GetValueForKey("HistogramData").AsDictionary().IsEmpty());
    }

    void resetLeavesNothingOfThePicture()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        // Correction parameters, a histogram and a result size are all set up first, so the reset
        // has state in each of these to clear.
        engine.addCEDictionaryParameters(dictionaryOf({{"KeystoningActive", true}, {"KeystoningHorizon", 3.0}}));
        engine.getHistogramData(false);
        engine.getSizeOfProcessedResultImage();
        engine.resetBeforeOpen();
        // Waiting on the pool lets any task started before the reset finish before the checks.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(kTimeout));

        QVERIFY(!engine.isPictureLoaded());
        QVERIFY(!engine.hasTasksForProcessing());
        QVERIFY(engine.getLastTransformInParams().IsEmpty());
        QVERIFY(engine.getLastTransformOutParams().IsEmpty());
        // With no picture, mapping returns the point unchanged, and a preview request queues
        // nothing.
        QCOMPARE(engine.mapPoint(QPointF(12, 34), 4), QPointF(12, 34));
        QVERIFY(!engine.getSizeOfProcessedResultImage().isValid());
        QVERIFY(engine.getHistogramData(false).IsEmpty());
        engine.processLoResResultImage();
        QVERIFY(!engine.hasTasksForProcessing());

        // The next picture opens and renders in the same engine.
        QVERIFY(openAndPreview(engine, m_picture));
    }
};

// Creates the application object and runs the slots, giving QSignalSpy::wait and
// QTRY_VERIFY_WITH_TIMEOUT an event loop to spin.
QTEST_MAIN(TestProcessEngineRendering)
#include "tst_processEngineRendering.moc"
