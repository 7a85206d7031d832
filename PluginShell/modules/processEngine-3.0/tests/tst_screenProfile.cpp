// Previews in the screen's colours: the X11 desktop publishes the ICC
// profile of each of its screens on the root window, and the previews are
// converted to the one of the screen their window is on; without a profile,
// or with one that rendered colours cannot go to, they stay in sRGB. A
// profile is read from the desktop once, and again when the desktop changes
// it; render requests ask the desktop nothing. The test runs on a desktop of
// three screens.

#include "engineRenderWaits.h"
#include "processEngine/processEngine.h"
#include "processEngineSession.h"
#include "recordingLogger.h"
#include "renderedPixels.h"
#include "testPictures.h"
#include "utilsDll/logging.h"
#include "x11TestClient.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QThreadPool>
#include <QWindow>
#include <QtTest>

#include <lcms2.h>

#include <cstdlib>
#include <vector>

namespace {

QByteArray bytesOf(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(int(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// A wide-gamut screen: the primaries of Adobe RGB (1998), white D65, gamma 2.2 unless told.
QByteArray wideGamutProfile(double gammaValue = 563.0 / 256.0)
{
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, gammaValue);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    const QByteArray bytes = bytesOf(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(gamma);
    return bytes;
}

// A valid profile, but of grey, which RGB colours are not converted to.
QByteArray greyProfile()
{
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    const QByteArray bytes = bytesOf(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
    cmsFreeToneCurve(gamma);
    return bytes;
}

// The colorimetric conversion of sRGB pixels to the profile.
PixelDataPtr convertedFromSRGB(const PixelDataPtr& pixels, const QByteArray& profile)
{
    cmsHPROFILE source = cmsCreate_sRGBProfile();
    cmsHPROFILE target = cmsOpenProfileFromMem(profile.constData(), cmsUInt32Number(profile.size()));
    cmsHTRANSFORM transform =
        cmsCreateTransform(source, TYPE_RGB_8, target, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    PixelDataPtr converted = makePixelDataPtr(Orvo::PixelData::Create(
        Orvo::kSampleTypeUInt8, Orvo::kSampleLayoutRGBInterleaved, pixels->Width(), pixels->Height()));
    std::vector<unsigned char> row(std::size_t(pixels->Width()) * 3);
    for (int y = 0; y < pixels->Height(); ++y) {
        for (int x = 0; x < pixels->Width(); ++x)
            for (int c = 0; c < 3; ++c)
                row[std::size_t(3 * x + c)] = static_cast<unsigned char>(renderedChannel(pixels, x, y, c));
        cmsDoTransform(transform, row.data(), converted->Row(y), cmsUInt32Number(pixels->Width()));
    }
    cmsDeleteTransform(transform);
    cmsCloseProfile(target);
    cmsCloseProfile(source);
    return converted;
}

// The largest difference of one channel between two 8-bit blocks of one size; -1 for blocks that differ in size.
int largestDifference(const PixelDataPtr& a, const PixelDataPtr& b)
{
    if (!a || !b || a->Width() != b->Width() || a->Height() != b->Height())
        return -1;
    int largest = 0;
    for (int y = 0; y < a->Height(); ++y)
        for (int x = 0; x < a->Width(); ++x)
            for (int c = 0; c < 3; ++c)
                largest = qMax(largest, std::abs(renderedChannel(a, x, y, c) - renderedChannel(b, x, y, c)));
    return largest;
}

// Saturated and pale colours side by side, where a wide gamut differs most and least.
QImage colourBars()
{
    QImage bars(320, 240, QImage::Format_RGB888);
    const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue, QColor(200, 180, 150), QColor(128, 128, 128)};
    QPainter painter(&bars);
    for (int i = 0; i < colours.size(); ++i)
        painter.fillRect(i * 64, 0, 64, 240, colours.at(i));
    return bars;
}

} // namespace

class TestScreenProfile : public QObject
{
    Q_OBJECT

    ProcessEngineSession m_session;
    X11TestClient m_desktop;
    QString m_picture;
    PixelDataPtr m_sRGBPreview;
    // Made once: a profile's bytes hold the second it was made in.
    const QByteArray m_firstScreenProfile = wideGamutProfile();
    const QByteArray m_secondScreenProfile = wideGamutProfile(1.8);

    RecordingLogger m_log;
    // How often the program read, or heard of a change of, each screen's profile.
    QMap<int, int> m_reads;
    QMap<int, int> m_changesHeard;
    QSet<int> m_published;

    // Counts the program's log lines about the desktop's profiles so far.
    void countLogLines()
    {
        static const QRegularExpression read("^D Colour profile of screen (\\d+) read from the desktop");
        static const QRegularExpression changed("^D The desktop changed the colour profile of screen (\\d+)");
        for (const QString& line : m_log.takeLines()) {
            if (const QRegularExpressionMatch match = read.match(line); match.hasMatch())
                ++m_reads[match.captured(1).toInt()];
            if (const QRegularExpressionMatch match = changed.match(line); match.hasMatch())
                ++m_changesHeard[match.captured(1).toInt()];
        }
    }

    int profileReads(int screen)
    {
        countLogLines();
        return m_reads.value(screen);
    }

    // A screen's profile as the desktop publishes it, by default the first
    // screen's; none for empty bytes. Once the program has read the
    // screen's profile, it hears of the change: true once it has.
    bool publishScreenProfile(const QByteArray& profile, int screen = 0)
    {
        const QByteArray property = screen == 0 ? "_ICC_PROFILE" : "_ICC_PROFILE_" + QByteArray::number(screen);
        const bool changes = !profile.isEmpty() || m_published.contains(screen);
        const bool heard = profileReads(screen) > 0 && changes;
        const int changesHeard = m_changesHeard.value(screen);
        if (profile.isEmpty()) {
            m_desktop.deleteProperty(m_desktop.root(), property.constData());
            m_published.remove(screen);
        } else {
            m_desktop.setProperty(m_desktop.root(), property.constData(), XCB_ATOM_CARDINAL, 8, profile.constData(),
                                  uint32_t(profile.size()));
            m_published.insert(screen);
        }
        return !heard || QTest::qWaitFor([&] {
            countLogLines();
            return m_changesHeard.value(screen) > changesHeard;
        }, kTimeout);
    }

    // What the engine's last render was converted to: the bytes of the
    // profile file it was given, or the name it was given in place of a file.
    static QByteArray outputProfileOf(CProcessEngine& engine)
    {
        const QString output =
            QString::fromStdString(engine.getLastTransformInParams().GetValueForKey("OutputICCProfile").AsString());
        if (output == QLatin1String("sRGB"))
            return output.toUtf8();
        QFile kept(output);
        return kept.open(QIODevice::ReadOnly) ? kept.readAll() : QByteArray();
    }

    // The preview of the picture, and the output profile it was rendered for.
    PixelDataPtr preview(QString* outputProfile)
    {
        CProcessEngine engine;
        const PixelDataPtr pixels = openAndPreview(engine, m_picture);
        *outputProfile = QString::fromStdString(
            engine.getLastTransformInParams().GetValueForKey("OutputICCProfile").AsString());
        return pixels;
    }

private slots:
    void initTestCase()
    {
        g_logger = &m_log;
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        QVERIFY(m_desktop.connected());
        QVERIFY(m_session.started);
        TestPicture picture;
        picture.content = colourBars();
        m_picture = m_session.writePicture("bars.jpg", picture);
        QVERIFY(!m_picture.isEmpty());
        QVERIFY(publishScreenProfile(QByteArray()));
        QString output;
        m_sRGBPreview = preview(&output);
        QVERIFY(m_sRGBPreview);
        QCOMPARE(output, QString("sRGB"));
    }

    // A pool thread of the previous test's last task may still be returning;
    // it makes no further calls into this thread.
    void init() { QVERIFY(QThreadPool::globalInstance()->waitForDone(kTimeout)); }

    void previewsStayInSRGBWithoutAScreenProfileTheyCanUse_data()
    {
        QTest::addColumn<QByteArray>("published");
        QTest::newRow("no profile") << QByteArray();
        QTest::newRow("not a profile") << QByteArray("no colour profile, only text");
        QTest::newRow("a grey profile") << greyProfile();
    }

    void previewsStayInSRGBWithoutAScreenProfileTheyCanUse()
    {
        QFETCH(QByteArray, published);
        QVERIFY(publishScreenProfile(published));
        QString output;
        const PixelDataPtr pixels = preview(&output);
        QCOMPARE(output, QString("sRGB"));
        QCOMPARE(largestDifference(pixels, m_sRGBPreview), 0);
    }

    void previewsTakeAWideGamutScreenProfile()
    {
        const QByteArray published = wideGamutProfile();
        QVERIFY(publishScreenProfile(published));
        QString output;
        const PixelDataPtr pixels = preview(&output);

        // The profile is kept in the program's cache folder, as it was published.
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QVERIFY2(output.startsWith(cache + '/'), qPrintable(output));
        QFile kept(output);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), published);

        // Saturated colours move far, as the conversion of the sRGB preview says.
        const int moved = largestDifference(pixels, m_sRGBPreview);
        QVERIFY2(moved > 40, qPrintable(QString::number(moved)));
        const int offConversion = largestDifference(pixels, convertedFromSRGB(m_sRGBPreview, published));
        QVERIFY2(offConversion >= 0 && offConversion <= 2, qPrintable(QString::number(offConversion)));
    }

    // The window starts on the first screen and is then put on the row's
    // screen; the next preview takes the profile published under that
    // screen's number, and a screen without one of its own has none.
    void previewsTakeTheProfileOfTheScreenTheWindowIsOn_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("first screen") << 0 << m_firstScreenProfile;
        QTest::newRow("second screen") << 1 << m_secondScreenProfile;
        QTest::newRow("third screen, without a profile") << 2 << QByteArray("sRGB");
    }

    void previewsTakeTheProfileOfTheScreenTheWindowIsOn()
    {
        QFETCH(int, screen);
        QFETCH(QByteArray, expected);
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), 3);
        QVERIFY(publishScreenProfile(m_firstScreenProfile));
        QVERIFY(publishScreenProfile(m_secondScreenProfile, 1));
        QWindow window;
        window.resize(320, 240);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.screen(), screens.first());

        CProcessEngine engine;
        engine.setPreviewScreenSource([&window] { return window.screen(); });
        QVERIFY(openAndPreview(engine, m_picture));
        QCOMPARE(outputProfileOf(engine), m_firstScreenProfile);

        window.setScreen(screens.at(screen));
        QVERIFY(previewAfterChange(engine, [&] { engine.processLoResResultImage(); }));
        QCOMPARE(outputProfileOf(engine), expected);
    }

    // The previews follow the profile as the desktop changes it, and their
    // render requests ask the desktop nothing in between.
    void previewsFollowTheScreenProfileAsTheDesktopChangesIt()
    {
        QVERIFY(publishScreenProfile(m_firstScreenProfile));
        CProcessEngine engine;
        QVERIFY(openAndPreview(engine, m_picture));
        QCOMPARE(outputProfileOf(engine), m_firstScreenProfile);
        const int reads = profileReads(0);
        for (double horizon : {1.0, 2.0, 3.0}) {
            QVERIFY(previewAfterChange(engine, [&] {
                engine.onCEPropertyBoolChanged("KeystoningActive", true);
                engine.onCEPropertyFloatChanged("KeystoningHorizon", horizon);
            }));
        }
        QCOMPARE(profileReads(0), reads);

        QVERIFY(publishScreenProfile(m_secondScreenProfile));
        QVERIFY(previewAfterChange(engine, [&] { engine.processLoResResultImage(); }));
        QCOMPARE(outputProfileOf(engine), m_secondScreenProfile);
        QVERIFY(publishScreenProfile(QByteArray()));
        QVERIFY(previewAfterChange(engine, [&] { engine.processLoResResultImage(); }));
        QCOMPARE(outputProfileOf(engine), QByteArray("sRGB"));
        QCOMPARE(profileReads(0), reads + 2);
    }

    void cleanupTestCase() { g_logger = nullptr; }
};

QTEST_MAIN(TestScreenProfile)
#include "tst_screenProfile.moc"
