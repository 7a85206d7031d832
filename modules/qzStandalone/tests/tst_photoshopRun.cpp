// A Photoshop launch prepared and run by the application object, with this
// test as the plug-in library on a real exchange and a window that only
// records what it is asked (and hands back what the test gives it).

#include "testShell.h"

#include "interfaces/stateBlob.h"
#include "utilsDll/photoshopDataStructure.h"

#include "ProcessFigures.h"

#include <Orvo/PixelData.h>

#include <QDir>
#include <QImage>
#include <QLocalServer>
#include <QtTest>

#include <cstring>

using ORVO_lmrv2::PSDataStructure;

namespace {

const int kWidth = 6;
const int kHeight = 4;

QByteArray hostPixels()
{
    QByteArray pixels(kWidth * kHeight * 3, '\0');
    for (int i = 0; i < pixels.size(); ++i)
        pixels[i] = char(i);
    return pixels;
}

// The corrected picture a window would render: every sample inverted.
PixelDataPtr resultPixels()
{
    PixelDataPtr pixels = makePixelDataPtr(
        Orvo::PixelData::Create(Orvo::kSampleTypeUInt8, Orvo::kSampleLayoutRGBInterleaved, kWidth, kHeight));
    const QByteArray source = hostPixels();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth * 3; ++x)
            pixels->Row(y)[x] = uchar(~source[y * kWidth * 3 + x]);
    return pixels;
}

QByteArray resultBytes()
{
    const PixelDataPtr pixels = resultPixels();
    return QByteArray(reinterpret_cast<const char*>(pixels->Buffer()), kWidth * kHeight * 3);
}

} // namespace

class TestPhotoshopRun : public QObject
{
    Q_OBJECT

    QString m_exchange;
    QByteArray m_pixels;
    std::unique_ptr<PSDataStructure> m_plugin;
    std::unique_ptr<QLocalServer> m_listening;

    void writeRequest(bool showUI, const QByteArray& recordedSettings = QByteArray())
    {
        m_exchange = PSDataStructure::newExchangePath();
        m_pixels = hostPixels();
        m_plugin = std::make_unique<PSDataStructure>(m_exchange);
        m_plugin->setInputPicture(reinterpret_cast<const uchar*>(m_pixels.constData()), m_pixels.size(), kWidth,
                                  kHeight, 8);
        m_plugin->setShowUI(showUI);
        m_plugin->setHostAppName("Adobe Photoshop CS6");
        if (!recordedSettings.isEmpty())
            m_plugin->setPluginData(recordedSettings);
        m_plugin->setExitCode(3);
        QVERIFY(m_plugin->serializeMap());
        m_listening = std::make_unique<QLocalServer>();
        QVERIFY(PSDataStructure::listenForProgram(*m_listening));
    }

    QStringList exchangeFiles() const
    {
        return QDir(QFileInfo(m_exchange).path()).entryList(QDir::Files);
    }

    QStringList photoshopCommandLine() const { return {"--plugin-name=photoshop", "--process-image", m_exchange}; }

private slots:
    void init() { CBaseApplication::setImageSaved(false); }

    // Without a user interface no window is built, no event loop runs and
    // the host gets "nothing handed back".
    void withoutUserInterface()
    {
        writeRequest(false);
        bool eventLoopRan = false;
        {
            TestApplication application(photoshopCommandLine());
            QCOMPARE(application.initialize(nullptr), AppInitRunEventLoop);
            QCOMPARE(application.calls, QStringList({"setOpenedPluginImage"}));
            QTimer::singleShot(0, [&] {
                eventLoopRan = true;
                QCoreApplication::quit();
            });
            QCOMPARE(application.run(), 3);
            QVERIFY(!eventLoopRan);
            QVERIFY(!application.getMainWindow());
        }
        QVERIFY(m_plugin->deserializeMap());
        QCOMPARE(m_plugin->exitCode(), 3);
        QCOMPARE(exchangeFiles(), QStringList({"exchange"}));
    }

    // The window opens the host's picture with the settings recorded for the
    // filter; a Save hands the corrected pixels back through the exchange.
    void handedBackPictureReachesTheHost()
    {
        const StateMap recorded{{"ui.verticalTool", true}, {"KeystoningScale", 97}};
        writeRequest(true, writeStateBlob(recorded).toBase64());
        {
            TestApplication application(photoshopCommandLine());
            QCOMPARE(application.initialize(nullptr), AppInitRunEventLoop);
            QCOMPARE(application.calls, QStringList({"setOpenedPluginImage", "createMainWindow", "doResetBeforeOpen",
                                                     "doOpenImage 6x4", "setupControlsState 1"}));
            TestMainWindow* window = application.window;
            QCOMPARE(window->openedSettings, recorded);
            QCOMPARE(window->windowTitle(), QString("Orvo Lumaro 2"));
            QVERIFY(window->isVisible());

            QTimer::singleShot(0, [&] {
                application.setResultPixelData(resultPixels());
                window->saveOpenedFile();
            });
            QCOMPARE(application.run(), 0);
        }
        QVERIFY(m_plugin->deserializeMap());
        QCOMPARE(m_plugin->exitCode(), 0);
        QCOMPARE(m_plugin->pictureWidth(), kWidth);
        QCOMPARE(m_plugin->pictureHeight(), kHeight);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(m_plugin->inputPicture()), int(m_plugin->pictureSize())),
                 resultBytes());
        QCOMPARE(exchangeFiles(), QStringList({"exchange", "exchange-image"}));
    }

    // How far a launch with these recorded settings raised the process's peak memory, and the
    // settings its window was given.
    long launchGrowthKilobytes(const QByteArray& recorded, StateMap& opened)
    {
        writeRequest(true, recorded.toBase64());
        restartPeakResidentSize();
        const long residentBefore = processStatusKilobytes("VmRSS:");
        TestApplication application(photoshopCommandLine());
        if (application.initialize(nullptr) != AppInitRunEventLoop || !application.window->isVisible())
            return -1;
        opened = application.window->openedSettings;
        return processStatusKilobytes("VmHWM:") - residentBefore;
    }

    // The recorded settings come back from the host, which keeps them for us: settings holding
    // a picture (36 MB once decoded) or a count far beyond their bytes open the window with
    // nothing restored, and the launch costs about what one without settings does.
    void hostileRecordedSettingsOpenNothing_data()
    {
        QTest::addColumn<QByteArray>("recorded");
        QImage picture(3000, 3000, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QTest::newRow("a picture") << writeStateBlob({{"ui.verticalTool", true}, {"preview", picture}});
        QTest::newRow("two billion entries") << QByteArray::fromHex("7fffffff00000002006b");
        QTest::newRow("cut short") << writeStateBlob({{"ui.verticalTool", true}, {"KeystoningScale", 97}}).left(20);
    }

    void hostileRecordedSettingsOpenNothing()
    {
        QFETCH(QByteArray, recorded);
        StateMap opened;
        // The first launch of the process sets up what every later one shares.
        QVERIFY(launchGrowthKilobytes(QByteArray(), opened) >= 0);
        const long empty = launchGrowthKilobytes(QByteArray(), opened);
        const long hostile = launchGrowthKilobytes(recorded, opened);
        QVERIFY(empty >= 0);
        QVERIFY(hostile >= 0);
        QCOMPARE(opened, StateMap());
        QVERIFY2(hostile < empty + 16 * 1024, qPrintable(QString("%1 kB, %2 kB without settings").arg(hostile).arg(empty)));
    }

    void closedWithoutHandBack()
    {
        writeRequest(true);
        {
            TestApplication application(photoshopCommandLine());
            QCOMPARE(application.initialize(nullptr), AppInitRunEventLoop);
            QTimer::singleShot(0, application.window, &QWidget::close);
            QCOMPARE(application.run(), 3);
        }
        QVERIFY(m_plugin->deserializeMap());
        QCOMPARE(m_plugin->exitCode(), 3);
        QCOMPARE(exchangeFiles(), QStringList({"exchange"}));
    }

    // A hand-back that reports success without pixels is a failure for the host.
    void handBackWithoutPixelsFails()
    {
        writeRequest(true);
        {
            TestApplication application(photoshopCommandLine());
            QCOMPARE(application.initialize(nullptr), AppInitRunEventLoop);
            QTimer::singleShot(0, application.window, [&] { application.window->saveOpenedFile(); });
            QCOMPARE(application.run(), -1);
        }
        QVERIFY(m_plugin->deserializeMap());
        QCOMPARE(m_plugin->exitCode(), 3);
    }

    void windowRefusingThePictureEndsTheLaunch()
    {
        writeRequest(true);
        TestApplication application(photoshopCommandLine());
        application.windowOpenSucceeds = false;
        QCOMPARE(application.initialize(nullptr), AppInitFailed);
        QVERIFY(!application.window->isVisible());
    }
};

int main(int argc, char** argv)
{
    TestPhotoshopRun tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_photoshopRun.moc"
