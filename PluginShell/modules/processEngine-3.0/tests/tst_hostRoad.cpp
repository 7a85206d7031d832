// The host application's picture through the exchange record: taken in as
// the engine's picture without the pixels being copied by hand, corrected,
// and written back into the record's output picture.

#include "engineHelpers/PSHelper.h"
#include "engineRenderWaits.h"
#include "processEngine/processEngine.h"
#include "processEngineSession.h"
#include "testPictures.h"
#include "utilsDll/photoshopDataStructure.h"

#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>
#include <QtTest>

namespace {

const char kXmp[] = "<tiff:Make>Host Camera</tiff:Make><exif:FocalLength>35/1</exif:FocalLength>";

// The plug-in side writes a request with a pattern picture; the program side reads it.
struct Exchange
{
    QString path = ORVO_lmrv2::PSDataStructure::newExchangePath();
    QByteArray pixels;
    ORVO_lmrv2::PSDataStructure host{path};
    std::unique_ptr<ORVO_lmrv2::PluginDataStructure> program;

    bool start(int width, int height, int depth)
    {
        const PixelDataPtr pattern =
            patternPixels(width, height, depth == 8 ? Orvo::kSampleTypeUInt8 : Orvo::kSampleTypeUInt16);
        pixels = QByteArray(static_cast<const char*>(pattern->Buffer()), int(pattern->Stride()) * height);
        host.setInputPicture(reinterpret_cast<const uchar*>(pixels.constData()), pixels.size(), width, height, depth);
        host.setExif(kXmp);
        const QByteArray profile = sRgbProfileBytes();
        host.setIccProfile(profile.constData(), profile.size());
        host.setImageFileName("/no/such/document.psd");
        if (!host.serializeMap())
            return false;
        program = std::make_unique<ORVO_lmrv2::PluginDataStructure>(path);
        return program->deserializeMap();
    }

    // The answer's picture bytes, as the program side wrote them into the
    // mapped file (with no plug-in waiting, the program side removes the
    // files when it goes).
    QByteArray answer()
    {
        QFile file(path + "-image");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// A record that tells of a picture of any kind and size, whatever its
// buffer holds, as a damaged or foreign exchange could.
class DescribedRecord : public ORVO_lmrv2::PluginDataStructure
{
public:
    DescribedRecord(int width, int height, int depth, int bufferBytes)
        : m_width(width), m_height(height), m_depth(depth), m_buffer(bufferBytes, char(0x40))
    {
    }

    const uchar* inputPicture() override { return reinterpret_cast<const uchar*>(m_buffer.constData()); }
    quint64 pictureSize() override { return static_cast<quint64>(m_buffer.size()); }
    int pictureWidth() override { return m_width; }
    int pictureHeight() override { return m_height; }
    int pictureDepth() override { return m_depth; }
    uchar* createOutputPicture(int, int) override
    {
        ++outputRequests;
        return nullptr;
    }

    int outputRequests = 0;

private:
    int m_width;
    int m_height;
    int m_depth;
    QByteArray m_buffer;
};

} // namespace

class TestHostRoad : public QObject
{
    Q_OBJECT

    ProcessEngineSession m_session;

private slots:
    void initTestCase() { QVERIFY(m_session.started); }
    void init() { QVERIFY(QThreadPool::globalInstance()->waitForDone(kTimeout)); }

    void theHostPictureBecomesTheOpenedPicture()
    {
        Exchange exchange;
        QVERIFY(exchange.start(64, 40, 16));
        const OrvoImagePtr picture = PSHelper::createBufferImage(*exchange.program);
        QVERIFY(picture);
        QCOMPARE(QSize(picture->width(), picture->height()), QSize(64, 40));
        QCOMPARE(picture->image()->Format().GetSampleSize(), 16);
        QCOMPARE(picture->getExif()->GetValue(Orvo::Exif::kMetaDataMakerKey).AsString(), std::string("Host Camera"));
        QVERIFY(picture->getExif()->HasICCProfile());
        const Orvo::PixelData* pixels = picture->image()->GetPixelData();
        QCOMPARE(QByteArray(static_cast<const char*>(pixels->Buffer()), exchange.pixels.size()), exchange.pixels);
    }

    void theCorrectedPictureGoesBack_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("depth");
        QTest::newRow("8-bit") << 45 << 33 << 8;
        QTest::newRow("16-bit") << 40 << 36 << 16;
    }

    void theCorrectedPictureGoesBack()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, depth);
        Exchange exchange;
        QVERIFY(exchange.start(width, height, depth));
        CProcessEngine engine;
        QSignalSpy opened(&engine, &CProcessEngine::fileOpenCompleated);
        QVERIFY(engine.openImage(PSHelper::createBufferImage(*exchange.program)));
        QCOMPARE(opened.count(), 1);

        const PixelDataPtr output = engine.processOpenedImageForPS();
        QVERIFY(output);
        QVERIFY(PSHelper::copyToOutputBuffer(output, *exchange.program));
        // Nothing was corrected: the host gets its own pixels back.
        QCOMPARE(exchange.answer(), exchange.pixels);
    }

    void blocksOfAnotherKindAreNotCopied()
    {
        Exchange exchange;
        QVERIFY(exchange.start(8, 6, 8));
        QVERIFY(!PSHelper::copyToOutputBuffer(patternPixels(8, 6, Orvo::kSampleTypeUInt16), *exchange.program));
        QVERIFY(!PSHelper::copyToOutputBuffer(PixelDataPtr(), *exchange.program));
        QVERIFY(exchange.answer().isEmpty());

        ORVO_lmrv2::PluginDataStructure empty;
        QVERIFY(!PSHelper::copyToOutputBuffer(patternPixels(8, 6, Orvo::kSampleTypeUInt8), empty));
        QVERIFY(!PSHelper::createBufferImage(empty));
    }

    // Only 8 or 16 bits per sample, and never more bytes than the record holds.
    void hostPicturesOfAnotherKindAreRefused_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("bufferBytes");
        QTest::addColumn<bool>("taken");
        QTest::newRow("8 bits") << 8 << 40 * 36 * 3 << true;
        QTest::newRow("16 bits") << 16 << 40 * 36 * 6 << true;
        QTest::newRow("12 bits") << 12 << 40 * 36 * 3 * 12 / 8 << false;
        QTest::newRow("32 bits") << 32 << 40 * 36 * 12 << false;
        QTest::newRow("one row short") << 16 << 40 * 35 * 6 << false;
    }

    void hostPicturesOfAnotherKindAreRefused()
    {
        QFETCH(int, depth);
        QFETCH(int, bufferBytes);
        QFETCH(bool, taken);
        DescribedRecord record(40, 36, depth, bufferBytes);
        QCOMPARE(PSHelper::createBufferImage(record) != nullptr, taken);
        if (taken)
            return;
        // No output picture is asked for in a depth the copy cannot write.
        QVERIFY(!PSHelper::copyToOutputBuffer(patternPixels(40, 36, Orvo::kSampleTypeUInt16), record));
        QVERIFY(!PSHelper::copyToOutputBuffer(patternPixels(40, 36, Orvo::kSampleTypeUInt8), record));
        QCOMPARE(record.outputRequests, depth == 16 ? 1 : 0);
    }

    void aHostPictureUnder32PixelsIsRefused()
    {
        Exchange exchange;
        QVERIFY(exchange.start(31, 40, 8));
        CProcessEngine engine;
        QSignalSpy opened(&engine, &CProcessEngine::fileOpenCompleated);
        QVERIFY(!engine.openImage(PSHelper::createBufferImage(*exchange.program)));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().at(0).toBool(), false);
        QVERIFY(!engine.isPictureLoaded());
    }
};

QTEST_MAIN(TestHostRoad)
#include "tst_hostRoad.moc"
