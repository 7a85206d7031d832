// Picture files in and out of the engine: corrected saves read back, failed
// saves, refused files, and the host output of both sample sizes.

#include "dictionaryTestSupport.h"
#include "engineRenderWaits.h"
#include "processEngine/processEngine.h"
#include "processEngineSession.h"
#include "recordingLogger.h"
#include "testPictures.h"
#include "utilsDll/logging.h"

#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

#include <tiffio.h>

namespace {

// Expected Software metadata text in a saved file; aCorrectedJpegIsSavedWithItsMetadata checks for
// it after reading the saved JPEG back.
const char kSavedSoftware[] = "Orvo Lumaro 2";

// Deleter for Orvo objects: they are handed back with Release() rather than delete, so an
// ImageHolder gives up the loaded picture when it leaves scope, also when a QVERIFY returns early.
struct Released
{
    void operator()(Orvo::Object* object) const { object->Release(); }
};
using ImageHolder = std::unique_ptr<Orvo::Image, Released>;

// Wraps the parameter change in previewAfterChange, so the caller gets the preview pixels rendered
// after that change; the tests treat a null result as a failed render.
PixelDataPtr applyAndPreview(CProcessEngine& engine, const Orvo::Dictionary& parameters)
{
    return previewAfterChange(engine, [&] { engine.addCEDictionaryParameters(parameters); });
}

// Builds a manual crop: CropActive on, CropAuto off, and CropRect as fractions of the picture in
// x, y, width, height order. For example, cropTo(0.25, 0.25, 0.5, 0.5) on the 320 x 240 pattern
// keeps 160 x 120 pixels starting at (80, 60).
Orvo::Dictionary cropTo(double x, double y, double width, double height)
{
    return dictionaryOf({{"CropActive", true}, {"CropAuto", false}, {"CropRect", realArray({x, y, width, height})}});
}

// Copies the picture's ICC profile bytes so they can be compared with QCOMPARE; an empty array
// means the picture carries no profile.
QByteArray profileOf(const Orvo::Image* image)
{
    Orvo::ColorSpace* profile = image->GetExif()->GetICCProfileCopy();
    if (!profile)
        return QByteArray();
    const std::vector<unsigned char>& bytes = profile->GetICCProfile();
    const QByteArray copy(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    // The bytes are copied into the QByteArray first, because the vector reference belongs to the
    // profile object that is released here.
    profile->Release();
    return copy;
}

std::string textOf(const Orvo::Image* image, const char* key)
{
    return image->GetExif()->GetValue(key).AsString();
}

// Writes a 40 x 40 TIFF with four 8-bit separated (CMYK) samples per pixel in one strip, every
// sample 60. It feeds the "CMYK pixels" row of refusedFilesLeaveThePictureUsable. TIFFClose runs
// even after a failed scanline, so the file handle is not leaked.
bool writeCmykTiff(const QString& path)
{
    TIFF* tiff = TIFFOpen(path.toUtf8().constData(), "w");
    if (!tiff)
        return false;
    const int width = 40;
    const int height = 40;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
    QByteArray row(width * 4, char(60));
    bool written = true;
    // Stops at the first scanline libtiff fails to write, and reports that failure to the caller.
    for (int y = 0; y < height && written; ++y)
        written = TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) == 1;
    TIFFClose(tiff);
    return written;
}

// A JPEG whose frame header claims 65535 x 65535 pixels.
bool writeOversizedJpeg(const QString& source, const QString& path)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = in.readAll();
    // Looks for the baseline frame marker; if the source JPEG has none, the helper returns false
    // and the calling QVERIFY fails instead of writing an unchanged file.
    const int frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0)
        return false;
    // In a baseline frame header, the marker (2 bytes), segment length (2) and precision (1) come
    // before height and width, two big-endian bytes each. Four 0xFF bytes from frame + 5 therefore
    // set both to 65535.
    bytes.replace(frame + 5, 4, QByteArray("\xFF\xFF\xFF\xFF", 4));
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

} // namespace

class TestProcessEngineFiles : public QObject
{
    Q_OBJECT

    ProcessEngineSession m_session;
    // 320 x 240 pattern JPEG written once in initTestCase and opened by most tests. Crop offsets
    // and expected sizes below are worked out from that size.
    QString m_jpeg;
    // 200 x 150 pattern TIFF with 16-bit samples, used where lossless samples or the 16-bit host
    // output are checked.
    QString m_tiff16;
    // Installed into g_logger only around calls whose log lines a test inspects.
    RecordingLogger m_logger;

private slots:
    // A pool thread of the previous test's last task may still be returning;
    // it makes no further calls into this thread.
    void init() { QVERIFY(QThreadPool::globalInstance()->waitForDone(kTimeout)); }

    void initTestCase()
    {
        QVERIFY(m_session.started);
        m_jpeg = m_session.writePicture("pattern.jpg");
        QVERIFY(!m_jpeg.isEmpty());
        TestPicture tiff;
        tiff.width = 200;
        tiff.height = 150;
        tiff.sampleType = Orvo::kSampleTypeUInt16;
        tiff.format = Orvo::kFileFormatTIFF;
        m_tiff16 = m_session.writePicture("pattern16.tif", tiff);
        QVERIFY(!m_tiff16.isEmpty());
    }

    // A QVERIFY that fails returns before a test's own reset of g_logger, so it is cleared here to
    // keep the logger out of the next test.
    void cleanup() { g_logger = nullptr; }

    // The crop keeps the middle half of the 320 x 240 picture, so the saved file is 160 x 120.
    // Saved pixel (x, y) is pattern pixel (x + 80, y + 60); a tolerance of 12 allows for JPEG
    // loss.
    void aCorrectedJpegIsSavedWithItsMetadata()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_jpeg));
        QVERIFY(applyAndPreview(engine, cropTo(0.25, 0.25, 0.5, 0.5)));
        QVERIFY(engine.isPictureChanged());

        const QString saved = m_session.filePath("cropped.jpg");
        // A successful save clears the change flag, which the next line checks.
        QVERIFY(engine.saveOpenedFileSync(saved, 95, false, false, Orvo::kFileFormatUnknown));
        QVERIFY(!engine.isPictureChanged());

        const ImageHolder image(loadTestPicture(saved));
        QVERIFY(image);
        QCOMPARE(QSize(image->Width(), image->Height()), QSize(160, 120));
        QCOMPARE(image->Format().GetSampleSize(), 8);
        QCOMPARE(textOf(image.get(), Orvo::Exif::kMetaDataSoftwareKey), std::string(kSavedSoftware));
        QCOMPARE(image->GetExif()->GetValue(Orvo::Exif::kMetaDataOrientationKey).AsInt(), 1);
        QCOMPARE(textOf(image.get(), Orvo::Exif::kMetaDataMakerKey), std::string("Orvo Test Cameras"));
        QCOMPARE(profileOf(image.get()), sRgbProfileBytes());
        const unsigned char* pixels = static_cast<const unsigned char*>(image->GetPixelData()->Buffer());
        const size_t stride = image->GetPixelData()->Stride();
        // Checks both corners and one inner point, so both a shifted and a wrongly sized crop
        // would fail.
        for (const QPoint& p : {QPoint(0, 0), QPoint(77, 31), QPoint(159, 119)})
            for (int c = 0; c < 3; ++c)
                QVERIFY2(qAbs(pixels[p.y() * stride + 3 * p.x() + c] - patternValue(p.x() + 80, p.y() + 60, c, 1)) <= 12,
                         qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    }

    // EXIF orientation 6 marks a picture stored sideways, turned 90 degrees. The saved file must
    // have its pixels turned to 240 x 320 and carry orientation 1, so a viewer does not turn it a
    // second time.
    void aTurnedPictureIsSavedUpright()
    {
        TestPicture sideways;
        sideways.orientation = 6;
        const QString path = m_session.writePicture("sideways.jpg", sideways);
        QVERIFY(!path.isEmpty());

        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, path));
        QCOMPARE(engine.getCurrentImageRotation(), 1);
        QVERIFY(waitUntilIdle(engine));
        const QString saved = m_session.filePath("upright.jpg");
        QVERIFY(engine.saveOpenedFileSync(saved, 90, false, false, Orvo::kFileFormatJPEG));
        const ImageHolder image(loadTestPicture(saved));
        QCOMPARE(QSize(image->Width(), image->Height()), QSize(240, 320));
        QCOMPARE(image->GetExif()->GetValue(Orvo::Exif::kMetaDataOrientationKey).AsInt(), 1);
    }

    // The crop starts at 0.25 x 200 = 50 and 0.2 x 150 = 30 and keeps 100 x 90 pixels. TIFF is
    // lossless, so samples must equal the pattern exactly at offset (50, 30).
    void aSixteenBitTiffKeepsItsSamples()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_tiff16));
        QCOMPARE(engine.inputFormat(), QString("TIFF"));
        QVERIFY(applyAndPreview(engine, cropTo(0.25, 0.2, 0.5, 0.6)));

        const QString saved = m_session.filePath("cropped16.tif");
        QVERIFY(engine.saveOpenedFileSync(saved, 100, true, false, Orvo::kFileFormatUnknown));
        const ImageHolder image(loadTestPicture(saved));
        QVERIFY(image);
        QCOMPARE(QSize(image->Width(), image->Height()), QSize(100, 90));
        QCOMPARE(image->Format().GetSampleSize(), 16);
        const Orvo::PixelData* pixels = image->GetPixelData();
        for (const QPoint& p : {QPoint(0, 0), QPoint(41, 17), QPoint(99, 89)})
            for (int c = 0; c < 3; ++c)
                QCOMPARE(int(reinterpret_cast<const quint16*>(pixels->Row(p.y()))[3 * p.x() + c]),
                         patternValue(p.x() + 50, p.y() + 30, c, Orvo::kSampleTypeUInt16));

        // A JPEG holds eight bits, whatever the caller asks for.
        const QString jpeg = m_session.filePath("from16.jpg");
        // The same opened 16-bit picture is saved again. The .jpg name with kFileFormatUnknown
        // gives a JPEG, which the next lines require to hold 8-bit samples.
        QVERIFY(engine.saveOpenedFileSync(jpeg, 90, false, false, Orvo::kFileFormatUnknown));
        const ImageHolder narrowed(loadTestPicture(jpeg));
        QVERIFY(narrowed);
        QCOMPARE(narrowed->Format().GetSampleSize(), 8);
    }

    // A save renders what was asked for when it started: an edit made while
    // it renders is not in the file, and is still a change.
    void anEditDuringASaveStaysAChange()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_jpeg));
        QVERIFY(applyAndPreview(engine, cropTo(0.25, 0.25, 0.5, 0.5)));
        const QString saved = m_session.filePath("edited-meanwhile.jpg");
        QObject editor;
        connect(&engine, &CProcessEngine::processingStarted, &editor, [&] {
            // The handler disconnects itself first; without that, a later processingStarted, such
            // as the render of the new edit, would add the crop again.
            disconnect(&engine, nullptr, &editor, nullptr);
            engine.addCEDictionaryParameters(cropTo(0.1, 0.1, 0.5, 0.5));
        });
        QSignalSpy completed(&engine, &CProcessEngine::fileSaveCompleated);
        engine.saveOpenedFile(saved, 90, false, false, Orvo::kFileFormatJPEG);
        QVERIFY(completed.wait(kTimeout));
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.first().at(0).toBool(), true);
        QVERIFY(waitUntilIdle(engine));

        QVERIFY(engine.isPictureChanged());
        // The file holds the crop that was rendered, not the later one.
        const ImageHolder image(loadTestPicture(saved));
        QVERIFY(image);
        const unsigned char* pixels = static_cast<const unsigned char*>(image->GetPixelData()->Buffer());
        // The first crop starts at pattern pixel (80, 60). The later crop at 0.1 would start at
        // (32, 24), so this first pixel tells which crop was rendered.
        QVERIFY(qAbs(pixels[0] - patternValue(80, 60, 0, 1)) <= 12);
    }

    // One row fails to write the file at all; the other asks for a PNG, a format the save does not
    // write.
    void aFailedSaveKeepsTheChange_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("missing folder") << "no such folder/out.jpg";
        QTest::newRow("format not written") << "out.png";
    }

    void aFailedSaveKeepsTheChange()
    {
        QFETCH(QString, target);
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_jpeg));
        QVERIFY(applyAndPreview(engine, cropTo(0.1, 0.1, 0.5, 0.5)));
        QSignalSpy completed(&engine, &CProcessEngine::fileSaveCompleated);
        // A failed synchronous save still sends exactly one fileSaveCompleated, with false, keeps
        // the change flag and leaves no file behind.
        QVERIFY(!engine.saveOpenedFileSync(m_session.filePath(target), 90, false, false, Orvo::kFileFormatUnknown));
        QCOMPARE(completed.count(), 1);
        QCOMPARE(completed.first().at(0).toBool(), false);
        QVERIFY(engine.isPictureChanged());
        QVERIFY(!QFile::exists(m_session.filePath(target)));
    }

    // With no picture opened, a save reports failure through its signal, the host output is null,
    // and no task is left queued.
    void withoutAPictureASaveFailsAtOnce()
    {
        CProcessEngine engine;
        QSignalSpy completed(&engine, &CProcessEngine::fileSaveCompleated);
        QVERIFY(!engine.saveOpenedFileSync(m_session.filePath("none.jpg"), 90, false, false, Orvo::kFileFormatJPEG));
        QCOMPARE(completed.count(), 1);
        QVERIFY(!engine.processOpenedImageForPS());
        QVERIFY(!engine.hasTasksForProcessing());
    }

    // A save that leaves the queue before it ran (the picture is closed or
    // turned, or a newer save replaces it) tells its caller that nothing was
    // written, so no wait for it is left hanging.
    void aSaveDroppedBeforeItRanReportsFailure_data()
    {
        QTest::addColumn<QString>("dropBy");
        QTest::newRow("picture closed") << "close";
        QTest::newRow("picture turned") << "turn";
        QTest::newRow("newer save") << "save";
    }

    void aSaveDroppedBeforeItRanReportsFailure()
    {
        QFETCH(QString, dropBy);
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_jpeg));
        QVERIFY(applyAndPreview(engine, cropTo(0.1, 0.1, 0.5, 0.5)));
        QSignalSpy completed(&engine, &CProcessEngine::fileSaveCompleated);
        const QString dropped = m_session.filePath("dropped-" + dropBy + ".jpg");
        engine.saveOpenedFile(dropped, 90, false, false, Orvo::kFileFormatUnknown);
        const QString newer = m_session.filePath("newer.jpg");
        if (dropBy == "close")
            engine.resetBeforeOpen();
        else if (dropBy == "turn")
            engine.rotateImageFromCurrentState(RotationDirections::RotationDirectionsEnum(1));
        else
            QVERIFY(engine.saveOpenedFileSync(newer, 90, false, false, Orvo::kFileFormatUnknown));
        QVERIFY(waitUntilIdle(engine));
        QVERIFY(!QFile::exists(dropped));
        // Dropping by a newer save gives two completions: the dropped one first with false, then
        // the newer one with true. The other two ways give only the failure.
        QCOMPARE(completed.count(), dropBy == "save" ? 2 : 1);
        QCOMPARE(completed.first().at(0).toBool(), false);
        if (dropBy == "save") {
            QCOMPARE(completed.last().at(0).toBool(), true);
            QVERIFY(QFile::exists(newer));
        }
    }

    // A save or a hand-back asked for while another save renders waits for
    // its own end, not for the end of the save that runs.
    void aWaitedSaveHearsItsOwnEnd_data()
    {
        QTest::addColumn<bool>("toFile");
        QTest::newRow("saved file") << true;
        QTest::newRow("host output") << false;
    }

    // The first save is started asynchronously and waited for until processingStarted, so the
    // second request arrives while it is rendering. In both rows, two fileSaveCompleated signals
    // follow: one for the running save and one for the waited request.
    void aWaitedSaveHearsItsOwnEnd()
    {
        QFETCH(bool, toFile);
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_jpeg));
        QSignalSpy started(&engine, &CProcessEngine::processingStarted);
        QSignalSpy completed(&engine, &CProcessEngine::fileSaveCompleated);
        const QString running = m_session.filePath(toFile ? "running-then-file.jpg" : "running-then-host.jpg");
        engine.saveOpenedFile(running, 90, false, false, Orvo::kFileFormatJPEG);
        QVERIFY(started.wait(kTimeout));

        if (toFile) {
            const QString waited = m_session.filePath("waited.jpg");
            QVERIFY(engine.saveOpenedFileSync(waited, 90, false, false, Orvo::kFileFormatJPEG));
            QVERIFY(QFile::exists(waited));
        } else {
            const PixelDataPtr output = engine.processOpenedImageForPS();
            QVERIFY(output);
            // No crop was applied, so the host output has the full 320 x 240 size.
            QCOMPARE(QSize(output->Width(), output->Height()), QSize(320, 240));
        }
        QCOMPARE(completed.count(), 2);
        QCOMPARE(completed.first().at(0).toBool(), true);
        QVERIFY(QFile::exists(running));
        QVERIFY(waitUntilIdle(engine));
    }

    void aSyncSaveWhosePictureIsClosedMeanwhileFails()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_jpeg));
        QVERIFY(applyAndPreview(engine, cropTo(0.1, 0.1, 0.5, 0.5)));
        // Runs inside the save's wait, before the processing timer starts the save.
        QTimer::singleShot(0, &engine, [&] { engine.resetBeforeOpen(); });
        const QString target = m_session.filePath("closed-meanwhile.jpg");
        QVERIFY(!engine.saveOpenedFileSync(target, 90, false, false, Orvo::kFileFormatUnknown));
        QVERIFY(!QFile::exists(target));
    }

    // Each row pairs a file the engine must refuse with a text that has to appear in the logged
    // lines of that failed open.
    void refusedFilesLeaveThePictureUsable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("missing file") << "missing.jpg" << "D Error: processing failed: ";
        QTest::newRow("narrower than 32 pixels")
            << "narrow.jpg" << "D Trying to open a file with the size less than 32 pixels";
        QTest::newRow("CMYK pixels") << "cmyk.tif" << "D Error: processing failed: ";
        QTest::newRow("over the size limit") << "huge.jpg" << "D Error: processing failed: ";
    }

    void refusedFilesLeaveThePictureUsable()
    {
        QFETCH(QString, name);
        QFETCH(QString, logLine);
        const QString path = m_session.filePath(name);
        // 31 pixels is one below the 32-pixel minimum, which theSmallestPictureOpens checks from
        // the other side; the 2000-pixel height shows that the width alone is enough to refuse the
        // file.
        if (name == "narrow.jpg") {
            TestPicture narrow;
            narrow.width = 31;
            narrow.height = 2000;
            QVERIFY(writeTestPicture(path, narrow));
        } else if (name == "cmyk.tif") {
            QVERIFY(writeCmykTiff(path));
        } else if (name == "huge.jpg") {
            QVERIFY(writeOversizedJpeg(m_jpeg, path));
        }

        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_jpeg));
        QSignalSpy opened(&engine, &CProcessEngine::fileOpenCompleated);
        g_logger = &m_logger;
        // Emptying the logger here leaves only the lines logged by the failing open for the check
        // below.
        m_logger.takeLines();
        QVERIFY(!engine.openFile(path));
        const QStringList lines = m_logger.takeLines();
        g_logger = nullptr;
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().at(0).toBool(), false);
        QVERIFY2(!lines.filter(logLine).isEmpty(), qPrintable(lines.join('|')));

        // The picture opened before the refused file stays loaded at 320 x 240 and can still
        // render a preview.
        QVERIFY(engine.isPictureLoaded());
        QCOMPARE(engine.getOriginalImageSize(), QSize(320, 240));
        QSignalSpy preview(&engine, &CProcessEngine::loResResultImageProcessed);
        engine.processLoResResultImage();
        QVERIFY(preview.wait(kTimeout));
        QCOMPARE(preview.first().at(1).toSize(), QSize(320, 240));
        QVERIFY(waitUntilIdle(engine));
    }

    // 32 x 32 sits exactly on the size limit and must still open.
    void theSmallestPictureOpens()
    {
        TestPicture smallest;
        smallest.width = 32;
        smallest.height = 32;
        const QString path = m_session.writePicture("smallest.jpg", smallest);
        QVERIFY(!path.isEmpty());
        CProcessEngine engine;
        QVERIFY(engine.openFile(path));
    }

    void theHostOutputHasThePictureSampleSize_data()
    {
        QTest::addColumn<bool>("sixteenBit");
        QTest::addColumn<int>("sampleType");
        QTest::newRow("8-bit picture") << false << int(Orvo::kSampleTypeUInt8);
        // For a 16-bit picture the host output is expected in kSampleTypeUInt16Host samples, not
        // in the file's kSampleTypeUInt16.
        QTest::newRow("16-bit picture") << true << int(Orvo::kSampleTypeUInt16Host);
    }

    void theHostOutputHasThePictureSampleSize()
    {
        QFETCH(bool, sixteenBit);
        QFETCH(int, sampleType);
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, sixteenBit ? m_tiff16 : m_jpeg));
        const PixelDataPtr output = engine.processOpenedImageForPS();
        QVERIFY(output);
        QCOMPARE(output->SampleType(), sampleType);
        QCOMPARE(QSize(output->Width(), output->Height()), engine.getOriginalImageSize());
        // Rendering the host output does not count as a change to the picture.
        QVERIFY(!engine.isPictureChanged());
    }

    // A host render that fails hands back nothing, never the pixels of an
    // earlier request.
    void aFailedHostRenderGivesNoPixels()
    {
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_jpeg));
        // A first render that succeeds leaves an earlier result behind, so the last check shows
        // that a failed render does not hand back those pixels.
        QVERIFY(engine.processOpenedImageForPS());

        // Four points on one spot make no rectangle: the render fails.
        engine.addCEDictionaryParameters(dictionaryOf({{"KeystoningActive", true}, {"KeystoningMode", "Rectangle"}}));
        engine.setNormolizedKeystoningPointsOnOriginalImage({{0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.5}});
        QVERIFY(waitUntilIdle(engine));
        QVERIFY(!engine.processOpenedImageForPS());
    }
};

QTEST_MAIN(TestProcessEngineFiles)
#include "tst_processEngineFiles.moc"
