// A JPEG opened from a reduced decode: its first preview does not wait for
// the whole decode, the whole picture takes over once decoded, renders that
// need the whole picture wait for it, and a whole decode that is no longer
// wanted or that fails leaves nothing of itself behind. The whole picture is
// that of the file opened, whatever becomes of its path meanwhile.

#include "DemoScene.h"
#include "dictionaryTestSupport.h"
#include "engineRenderWaits.h"
#include "processEngine/processEngine.h"
#include "processEngineSession.h"
#include "recordingLogger.h"
#include "renderedPixels.h"
#include "testPictures.h"
#include "utilsDll/logging.h"

#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// A camera picture just large enough to open from a reduced decode: with a
// side longer than 2048 pixels its first preview is made at level 1, from a
// decode reduced twice.
constexpr int kCameraWidth = 2064;
constexpr int kCameraHeight = 1376;
const QSize kPreviewSize(1032, 688);

struct Released
{
    void operator()(Orvo::Object* object) const { object->Release(); }
};
using ImageHolder = std::unique_ptr<Orvo::Image, Released>;

// The demo scene as a wide-angle camera takes it, written as a JPEG with its camera's EXIF data.
bool writeCameraPicture(const QString& path, int width, int height)
{
    DemoPicture::DemoCamera camera;
    camera.width = width;
    camera.height = height;
    const DemoPicture::DemoScene scene(camera);
    TestPicture picture;
    picture.content = QImage(width, height, QImage::Format_RGB888);
    scene.renderRows(0, height, picture.content.bits(), picture.content.bytesPerLine());
    picture.make = "Orvo Demo Cameras";
    picture.model = "Wide 24";
    return writeTestPicture(path, picture);
}

double meanAbsoluteDifference(const PixelDataPtr& a, const PixelDataPtr& b)
{
    double sum = 0;
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(renderedChannel(a, x, y, c) - renderedChannel(b, x, y, c));
    return sum / (double(a->Width()) * a->Height() * 3);
}

PixelDataPtr savedPixels(const QString& path)
{
    const ImageHolder image(loadTestPicture(path));
    if (!image)
        return PixelDataPtr();
    const Orvo::PixelData* pixels = image->GetPixelData();
    PixelDataPtr copy = makePixelDataPtr(Orvo::PixelData::Create(Orvo::kSampleTypeUInt8,
                                                                 Orvo::kSampleLayoutRGBInterleaved,
                                                                 pixels->Width(), pixels->Height()));
    for (int y = 0; y < pixels->Height(); ++y)
        std::memcpy(copy->Row(y), pixels->Row(y), std::size_t(pixels->Width()) * 3);
    return copy;
}

// Holds the engine's queued calls back, serving every other event, until
// `released` says so. The whole decode announces its end to the engine by
// one: the test decides what happens before the whole picture arrives, as a
// slow decode would.
class QueuedCallGate : public QObject
{
public:
    QueuedCallGate(QObject* engine, std::function<bool()> released) : m_released(std::move(released))
    {
        engine->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall && !m_released() && !QTest::qWaitFor(m_released, kTimeout))
            qFatal("the gate of the engine's queued calls was never released");
        return false;
    }

private:
    std::function<bool()> m_released;
};

// The engine's signals, in the order they came.
class EventRecord
{
public:
    explicit EventRecord(CProcessEngine& engine)
    {
        QObject::connect(&engine, &CProcessEngine::fileOpenCompleated, &m_context, [this] { m_events << "opened"; });
        QObject::connect(&engine, &CProcessEngine::loResResultImageProcessed, &m_context,
                         [this] { m_events << "preview"; });
        QObject::connect(&engine, &CProcessEngine::wholePictureLoaded, &m_context,
                         [this](bool loaded) { m_events << (loaded ? "whole" : "no whole"); });
        QObject::connect(&engine, &CProcessEngine::processingStarted, &m_context, [this] { m_events << "start"; });
        QObject::connect(&engine, &CProcessEngine::processingFinished, &m_context, [this] { m_events << "end"; });
        QObject::connect(&engine, &CProcessEngine::fileSaveCompleated, &m_context,
                         [this](bool saved) { m_events << (saved ? "saved" : "not saved"); });
    }

    const QStringList& events() const { return m_events; }
    void note(const QString& event) { m_events << event; }
    // The events of the kinds named, in order.
    QStringList only(const QStringList& kinds) const
    {
        QStringList chosen;
        for (const QString& event : m_events)
            if (kinds.contains(event))
                chosen << event;
        return chosen;
    }

private:
    QObject m_context;
    QStringList m_events;
};

} // namespace

class TestProcessEngineReducedOpening : public QObject
{
    Q_OBJECT

    ProcessEngineSession m_session;
    QString m_camera;
    RecordingLogger m_logger;

private slots:
    // A pool thread of the previous test's last task may still be returning.
    void init() { QVERIFY(QThreadPool::globalInstance()->waitForDone(kTimeout)); }
    void cleanup() { g_logger = nullptr; }

    void initTestCase()
    {
        QVERIFY(m_session.started);
        m_camera = m_session.filePath("camera.jpg");
        QVERIFY(writeCameraPicture(m_camera, kCameraWidth, kCameraHeight));
    }

    void theFirstPreviewComesBeforeTheWholePictureTakesOver()
    {
        CProcessEngine engine;
        const EventRecord record(engine);
        QSignalSpy previews(&engine, &CProcessEngine::loResResultImageProcessed);
        QSignalSpy whole(&engine, &CProcessEngine::wholePictureLoaded);
        const QueuedCallGate gate(&engine, [&] { return previews.count() > 0; });

        QVERIFY(engine.openFile(m_camera));
        QCOMPARE(engine.getOriginalImageSize(), QSize(kCameraWidth, kCameraHeight));
        engine.processLoResResultImage();
        QTRY_COMPARE_WITH_TIMEOUT(whole.count(), 1, kTimeout);
        QVERIFY(waitUntilIdle(engine));

        QCOMPARE(record.only({"opened", "preview", "whole", "no whole"}),
                 QStringList({"opened", "preview", "whole", "preview"}));
        const PixelDataPtr reduced = previews.first().at(0).value<PixelDataPtr>();
        const PixelDataPtr complete = previews.last().at(0).value<PixelDataPtr>();
        QCOMPARE(QSize(reduced->Width(), reduced->Height()), kPreviewSize);
        QCOMPARE(QSize(complete->Width(), complete->Height()), kPreviewSize);
        QCOMPARE(previews.first().at(1).toSize(), QSize(kCameraWidth, kCameraHeight));
        const double difference = meanAbsoluteDifference(reduced, complete);
        QVERIFY2(difference <= 2.0, qPrintable(QString::number(difference)));
        // Two decodes of one file never give the same pixels: the first preview sampled the reduced one.
        QVERIFY(difference > 0.0);
    }

    // A picture just opened is rendered at once. The whole picture arriving
    // while that render runs does not cancel it: it is shown, then the after
    // picture is made again from the whole picture.
    void theFirstRenderOfAnOpenedPictureStartsAtOnce()
    {
        CProcessEngine engine;
        QSignalSpy started(&engine, &CProcessEngine::processingStarted);
        QSignalSpy whole(&engine, &CProcessEngine::wholePictureLoaded);
        QSignalSpy previews(&engine, &CProcessEngine::loResResultImageProcessed);
        QVERIFY(engine.openFile(m_camera));
        engine.processLoResResultImage();
        engine.processLoResInitialImage();

        // The first render waits at its render step until the whole picture is there.
        engine.lockImageProcessing();
        const bool arrivedWhileRendering =
            started.wait(kTimeout) && QTest::qWaitFor([&] { return whole.count() == 1; }, kTimeout);
        engine.unLockImageProcessing();
        QVERIFY(arrivedWhileRendering);
        QVERIFY(waitUntilIdle(engine));
        QCOMPARE(previews.count(), 2);
    }

    // A save asked for before the whole picture is there waits for it, shown
    // as processing, and writes what a save after it writes. The picture's
    // first preview, which the change asks for, goes first.
    void aSaveRightAfterOpeningWaitsForTheWholePicture()
    {
        CProcessEngine engine;
        EventRecord record(engine);
        // The whole picture comes once the preview has been shown and the queue
        // waits for the whole picture (while the preview renders, or after it).
        const QueuedCallGate gate(
            &engine, [&] { return record.events().contains("preview") && record.events().count("start") >= 2; });
        QVERIFY(engine.openFile(m_camera));
        engine.addCEDictionaryParameters(dictionaryOf(
            {{"CropActive", true}, {"CropAuto", false}, {"CropRect", realArray({0.1, 0.2, 0.7, 0.6})}}));
        record.note("save asked");
        const QString early = m_session.filePath("early.jpg");
        QVERIFY(engine.saveOpenedFileSync(early, 90, false, false, Orvo::kFileFormatUnknown));
        QCOMPARE(record.only({"save asked", "preview", "whole", "saved"}),
                 QStringList({"save asked", "preview", "whole", "saved"}));
        // The renders that come after the save may have started by the time the wait for it ends.
        const QStringList events = record.only({"start", "whole", "saved"});
        QCOMPARE(events.mid(0, events.indexOf("saved") + 1), QStringList({"start", "start", "whole", "start", "saved"}));
        QVERIFY(waitUntilIdle(engine));

        const QString late = m_session.filePath("late.jpg");
        QVERIFY(engine.saveOpenedFileSync(late, 90, false, false, Orvo::kFileFormatUnknown));
        const PixelDataPtr earlyPixels = savedPixels(early);
        QVERIFY(earlyPixels);
        QVERIFY(samePixels(earlyPixels, savedPixels(late)));
    }

    // A picture is set up on its first result preview (the program switches
    // its crop on then): a save asked for before that preview was shown, even
    // when the change that comes with the save cancels the preview under way,
    // writes the picture so set up, as a save after it does.
    void aSaveRightAfterOpeningHasWhatTheFirstPreviewSetsUp()
    {
        CProcessEngine engine;
        QObject setUp;
        connect(&engine, &CProcessEngine::transformOutParamsChanged, &setUp, [&] {
            engine.addCEDictionaryParameters(dictionaryOf(
                {{"CropActive", true}, {"CropAuto", false}, {"CropRect", realArray({0.4, 0.4, 0.2, 0.2})}}));
        });
        QSignalSpy started(&engine, &CProcessEngine::processingStarted);
        QVERIFY(engine.openFile(m_camera));
        engine.processLoResResultImage();
        // The first preview waits at its render step while the change comes.
        engine.lockImageProcessing();
        const bool previewStarted = started.wait(kTimeout);
        engine.addCEDictionaryParameters(dictionaryOf({{"KeystoningActive", true}, {"KeystoningHorizon", 3.0}}));
        engine.unLockImageProcessing();
        QVERIFY(previewStarted);
        const QString early = m_session.filePath("set-up-early.jpg");
        QVERIFY(engine.saveOpenedFileSync(early, 90, false, false, Orvo::kFileFormatUnknown));
        QVERIFY(waitUntilIdle(engine));

        const QString late = m_session.filePath("set-up-late.jpg");
        QVERIFY(engine.saveOpenedFileSync(late, 90, false, false, Orvo::kFileFormatUnknown));
        const PixelDataPtr latePixels = savedPixels(late);
        QVERIFY(latePixels);
        QVERIFY(latePixels->Width() < kCameraWidth);
        QVERIFY(samePixels(savedPixels(early), latePixels));
    }

    // The loupe, a print and the picture handed back to the host are made
    // from the whole picture only: asked for before it is there, they wait.
    void whatNeedsTheWholePictureWaitsForIt_data()
    {
        QTest::addColumn<QString>("request");
        QTest::newRow("loupe") << "loupe";
        QTest::newRow("print") << "print";
        QTest::newRow("host output") << "host output";
    }

    void whatNeedsTheWholePictureWaitsForIt()
    {
        QFETCH(QString, request);
        CProcessEngine engine;
        EventRecord record(engine);
        QObject context;
        connect(&engine, &CProcessEngine::loupeResultImageProcessed, &context, [&] { record.note("result"); });
        connect(&engine, &CProcessEngine::printImageCreated, &context, [&] { record.note("result"); });
        // The queue's wait for the whole picture shows as processing before the whole picture comes.
        const QueuedCallGate gate(&engine, [&] { return record.events().contains("start"); });
        QVERIFY(engine.openFile(m_camera));

        if (request == "loupe") {
            engine.processLoupeRect(false, QRect(1000, 1000, 200, 150));
        } else if (request == "print") {
            engine.processResultImageForPrinting(12, 8, "cm", 72);
        } else {
            const PixelDataPtr handedBack = engine.processOpenedImageForPS();
            QVERIFY(handedBack);
            QCOMPARE(QSize(handedBack->Width(), handedBack->Height()), QSize(kCameraWidth, kCameraHeight));
            record.note("result");
        }
        QTRY_VERIFY_WITH_TIMEOUT(record.events().contains("result"), kTimeout);
        QVERIFY(waitUntilIdle(engine));
        QCOMPARE(record.only({"start", "whole", "result"}).mid(0, 2), QStringList({"start", "whole"}));
        QCOMPARE(record.only({"whole", "result"}), QStringList({"whole", "result"}));
    }

    void aWholeDecodeNoLongerWantedIsForgotten_data()
    {
        QTest::addColumn<bool>("openAnother");
        QTest::newRow("picture closed") << false;
        QTest::newRow("another picture opened") << true;
    }

    void aWholeDecodeNoLongerWantedIsForgotten()
    {
        QFETCH(bool, openAnother);
        const QSize otherSize(2100, 1400);
        const QString other = m_session.filePath("other.jpg");
        if (openAnother)
            QVERIFY(writeCameraPicture(other, otherSize.width(), otherSize.height()));

        CProcessEngine engine;
        const EventRecord record(engine);
        QSignalSpy whole(&engine, &CProcessEngine::wholePictureLoaded);
        QVERIFY(engine.openFile(m_camera));
        const QString target = m_session.filePath("never.jpg");
        engine.saveOpenedFile(target, 90, false, false, Orvo::kFileFormatUnknown);

        // The camera picture's whole decode ends, or is cancelled, meanwhile;
        // its end reaches the engine only after this.
        if (openAnother)
            QVERIFY(engine.openFile(other));
        else
            engine.resetBeforeOpen();
        QCOMPARE(record.only({"saved", "not saved"}), QStringList({"not saved"}));
        QCoreApplication::sendPostedEvents();

        if (openAnother) {
            QTRY_COMPARE_WITH_TIMEOUT(whole.count(), 1, kTimeout);
            QCOMPARE(engine.getOriginalImageSize(), otherSize);
            const PixelDataPtr preview = previewAfterChange(engine, [&] { engine.processLoResResultImage(); });
            QVERIFY(preview);
            QCOMPARE(QSize(preview->Width(), preview->Height()), otherSize / 2);
        } else {
            QVERIFY(!engine.isPictureLoaded());
        }
        QVERIFY(waitUntilIdle(engine));
        QCOMPARE(whole.count(), openAnother ? 1 : 0);
        QVERIFY(!QFile::exists(target));
        QCOMPARE(record.events().count("start"), record.events().count("end"));
    }

    // What happens to the file after its reduced decode, before its whole one:
    // another file of the same size takes its name, or it goes. The whole
    // picture and its metadata are still those of the file opened, as a save
    // shows. A file written over in place is no longer the picture opened: it
    // is closed, as a file that does not open.
    void theWholePictureIsThatOfTheFileOpened_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("kept");
        QTest::newRow("another file takes its name") << "replaced" << true;
        QTest::newRow("the file is deleted") << "deleted" << true;
        QTest::newRow("the file is written over") << "written over" << false;
    }

    void theWholePictureIsThatOfTheFileOpened()
    {
        QFETCH(QString, change);
        QFETCH(bool, kept);
        const QString path = m_session.filePath("changing.jpg");
        const QString other = m_session.filePath("other-camera.jpg");
        QFile::remove(path);
        QVERIFY(QFile::copy(m_camera, path));
        TestPicture otherCamera;
        otherCamera.content = QImage(kCameraWidth, kCameraHeight, QImage::Format_RGB888);
        otherCamera.content.fill(QColor(30, 200, 90));
        otherCamera.make = "Other Cameras";
        QVERIFY(writeTestPicture(other, otherCamera));

        CProcessEngine engine;
        QSignalSpy whole(&engine, &CProcessEngine::wholePictureLoaded);
        QObject changer;
        connect(&engine, &CProcessEngine::fileOpenCompleated, &changer, [&] {
            if (change == "replaced") {
                QVERIFY(std::rename(other.toUtf8().constData(), path.toUtf8().constData()) == 0);
            } else if (change == "deleted") {
                QVERIFY(QFile::remove(path));
            } else {
                QFile file(path);
                QFile otherFile(other);
                QVERIFY(otherFile.open(QIODevice::ReadOnly) && file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                QVERIFY(file.write(otherFile.readAll()) > 0);
            }
        });
        g_logger = &m_logger;
        m_logger.takeLines();
        QVERIFY(engine.openFile(path));
        QTRY_COMPARE_WITH_TIMEOUT(whole.count(), 1, kTimeout);
        // The renders log until they end.
        QVERIFY(waitUntilIdle(engine));
        const QStringList lines = m_logger.takeLines();
        g_logger = nullptr;

        QCOMPARE(whole.first().at(0).toBool(), kept);
        QCOMPARE(engine.isPictureLoaded(), kept);
        if (!kept) {
            QVERIFY2(!lines.filter("D Error: processing failed: cannot read " + path).isEmpty(),
                     qPrintable(lines.join('|')));
            return;
        }
        const QString saved = m_session.filePath("saved-" + change + ".jpg");
        QVERIFY(engine.saveOpenedFileSync(saved, 90, false, false, Orvo::kFileFormatUnknown));
        const ImageHolder savedImage(loadTestPicture(saved));
        QVERIFY(savedImage);
        QCOMPARE(QString::fromStdString(savedImage->GetExif()->GetValue(Orvo::Exif::kMetaDataMakerKey).AsString()),
                 QString("Orvo Demo Cameras"));
        const double difference = meanAbsoluteDifference(savedPixels(saved), savedPixels(m_camera));
        QVERIFY2(difference <= 2.0, qPrintable(QString::number(difference)));
    }

    // The program begins to decode the picture named on its command line
    // while it builds its window: the picture opened is that of the file
    // named then, whatever becomes of its path, and so is its whole picture.
    // A decode begun for another file than the one opened is dropped.
    void theOpeningDecodeBegunAheadIsOfTheFileNamed()
    {
        const QString path = m_session.filePath("named.jpg");
        const QString other = m_session.filePath("named-other.jpg");
        const QSize otherSize(2100, 1400);
        QFile::remove(path);
        QVERIFY(QFile::copy(m_camera, path));
        QVERIFY(writeCameraPicture(other, otherSize.width(), otherSize.height()));

        CProcessEngine engine;
        QSignalSpy whole(&engine, &CProcessEngine::wholePictureLoaded);
        engine.beginOpening(path);
        QVERIFY(std::rename(other.toUtf8().constData(), path.toUtf8().constData()) == 0);
        QVERIFY(engine.openFile(path));
        QCOMPARE(engine.getOriginalImageSize(), QSize(kCameraWidth, kCameraHeight));
        QTRY_COMPARE_WITH_TIMEOUT(whole.count(), 1, kTimeout);
        QCOMPARE(whole.first().at(0).toBool(), true);
        QVERIFY(waitUntilIdle(engine));

        engine.beginOpening(m_camera);
        QVERIFY(engine.openFile(path));
        QCOMPARE(engine.getOriginalImageSize(), otherSize);
        QTRY_COMPARE_WITH_TIMEOUT(whole.count(), 2, kTimeout);
        QVERIFY(waitUntilIdle(engine));
    }

    // The file is cut short after its reduced decode, before its whole one.
    void aPictureWhoseWholeDecodeFailsIsClosed()
    {
        const QString cut = m_session.filePath("cut.jpg");
        QVERIFY(QFile::copy(m_camera, cut));
        CProcessEngine engine;
        const EventRecord record(engine);
        QSignalSpy whole(&engine, &CProcessEngine::wholePictureLoaded);
        QObject cutter;
        connect(&engine, &CProcessEngine::fileOpenCompleated, &cutter, [&] {
            QFile file(cut);
            QVERIFY(file.resize(file.size() / 2));
        });
        g_logger = &m_logger;
        m_logger.takeLines();

        QVERIFY(engine.openFile(cut));
        const QString target = m_session.filePath("from-cut.jpg");
        engine.saveOpenedFile(target, 90, false, false, Orvo::kFileFormatUnknown);
        QTRY_COMPARE_WITH_TIMEOUT(whole.count(), 1, kTimeout);
        const QStringList lines = m_logger.takeLines();
        g_logger = nullptr;

        QCOMPARE(whole.first().at(0).toBool(), false);
        QVERIFY(!engine.isPictureLoaded());
        QCOMPARE(record.only({"saved", "not saved", "no whole"}), QStringList({"not saved", "no whole"}));
        QVERIFY(!QFile::exists(target));
        QVERIFY2(!lines.filter("D Error: processing failed: cannot read ").isEmpty(), qPrintable(lines.join('|')));
        QCOMPARE(record.events().count("start"), record.events().count("end"));
        QVERIFY(waitUntilIdle(engine));
    }
};

QTEST_MAIN(TestProcessEngineReducedOpening)
#include "tst_processEngineReducedOpening.moc"
