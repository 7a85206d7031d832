// Starting the program on the document: the exchange it is given, the
// answers it can give, the files left afterwards, and the free-space check.

#include "freeSpaceCheck.h"
#include "modalAnswerer.h"
#include "support/freeSpaceScope.h"
#include "photoshopPluginApplication.h"
#include "support/pluginTestLogger.h"
#include "support/stubProgramPlan.h"

#include <QDir>
#include <QMessageBox>
#include <QtTest>

#include <memory>
#include <optional>
#include <vector>

// Pixels whose rows differ, so a misplaced row shows.
std::vector<char> startTestPixels(int width, int height, int depth)
{
    // Width * height * 3 channels * bytes per channel; 5 by 3 at 8 bits gives 45 bytes.
    std::vector<char> pixels(size_t(width) * size_t(height) * 3 * size_t(depth / 8));
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = char((i * 7 + 3) % 251);
    return pixels;
}

std::unique_ptr<CPhotoshopPluginApplication> startTestDocument(int width, int height, int depth,
                                                               const std::vector<char>& pixels)
{
    // Passed with a count of 4, so the terminating zero is left out; the request later reports
    // these four bytes in hex.
    const char icc[] = "ICCP";
    // The file name carries a two-byte UTF-8 character, so the tests check that a non-ASCII path
    // arrives unchanged.
    return std::make_unique<CPhotoshopPluginApplication>(width, height, depth, pixels.data(), 4, icc,
                                                         std::string("<x:xmpmeta/>"), nullptr, 0, true,
                                                         std::string("/pictures/Tower \xc3\xa9.psd"),
                                                         std::string("13.0.1"));
}

QStringList leftExchangeFolders()
{
    // Hidden entries are listed too; every start is expected to leave none of these folders
    // behind.
    return QDir(QDir::tempPath()).entryList({"lmrv2-exchange-*"}, QDir::AllEntries | QDir::Hidden);
}

class TestPluginStart : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A fresh FreeSpaceScope per test lets the free-space check pass unless a test sets its
        // own probe.
        m_freeSpace.emplace();
        takePluginTestMessages();
    }

    // Ending the scope sets the probe to null, which also removes the probe that freeSpace
    // installs directly.
    void cleanup() { m_freeSpace.reset(); }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("expectedResult");
        QTest::addColumn<QSize>("expectedSize");
        QTest::addColumn<QStringList>("expectedLogLines");

        // The program's answers and the start results they map to: 0 on success, -128 logged as
        // userCanceledErr when the program ends without an answer, -17 logged as controlErr on
        // failure.
        QTest::newRow("twice as wide") << QByteArray("double-width") << 0 << QSize(10, 3)
                                       << QStringList{"D data.showUI()true", "D data.deserializeMap()",
                                                      "D if(data.exitCode() == ORVO_QTAPP_EXIT_CODE_SUCCESS)"};
        QTest::newRow("ended without answer") << QByteArray("no-answer") << -128 << QSize(5, 3)
                                              << QStringList{"D exitCode = 3", "D result = userCanceledErr;"};
        QTest::newRow("program failure")
            << QByteArray("failure") << -17 << QSize(5, 3) << QStringList{"D result = controlErr;"};
        QTest::newRow("ended at once") << QByteArray("exits-at-once") << -128 << QSize(5, 3)
                                       << QStringList{"D exitCode = 3", "D result = userCanceledErr;"};
    }

    void answers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, expectedResult);
        QFETCH(QSize, expectedSize);
        QFETCH(QStringList, expectedLogLines);

        const std::vector<char> pixels = startTestPixels(5, 3, 8);
        const auto document = startTestDocument(5, 3, 8, pixels);
        const StubProgramPlan plan(answer);
        QCOMPARE(document->start(), expectedResult);

        // On any failure the result size stays the source size of 5 by 3.
        QCOMPARE(QSize(document->resultWidth(), document->resultHeight()), expectedSize);
        const QStringList log = takePluginTestMessages();
        // The source's 45 bytes come from 5 * 3 * 3.
        const QStringList wanted = QStringList{"D Image data size: 45", "D Source image size: 5, 3",
                                         "D Source image depth: 8",
                                         QString::fromUtf8("D Image file name: /pictures/Tower \xc3\xa9.psd")}
                             + expectedLogLines;
        for (const QString& line : wanted)
            QVERIFY2(log.contains(line), qPrintable(line + " missing in:\n" + log.join('\n')));
        // The exchange folder is gone after every answer, success or not.
        QVERIFY2(leftExchangeFolders().isEmpty(), qPrintable(leftExchangeFolders().join(' ')));

        if (expectedResult != 0) {
            // A failed start leaves no result pixels and no plugin data.
            QVERIFY(!document->imageData());
            QCOMPARE(document->imageByteCount(), 0);
            QVERIFY(!document->pluginData());
            return;
        }
        // Each row of the answer is the document's row twice.
        QCOMPARE(document->imageByteCount(), 90);
        for (int y = 0; y < 3; ++y) {
            // A source row is 5 * 3 = 15 bytes; each result row of 30 bytes must be that row
            // twice.
            const QByteArray row(pixels.data() + y * 15, 15);
            QCOMPARE(QByteArray(document->imageData() + y * 30, 30), row + row);
        }
        QCOMPARE(QByteArray(document->pluginData(), document->pluginDataByteCount()),
                 QByteArray("recorded settings"));
    }

    void requestCarriesTheDocument_data()
    {
        QTest::addColumn<int>("depth");
        QTest::newRow("8 bits") << 8;
        QTest::newRow("16 bits") << 16;
    }

    void requestCarriesTheDocument()
    {
        QFETCH(int, depth);
        const std::vector<char> pixels = startTestPixels(4, 2, depth);
        const auto document = startTestDocument(4, 2, depth, pixels);
        QCOMPARE(document->iccProfileByteCount(), 4);
        const StubProgramPlan plan("no-answer");
        document->start();

        const QMap<QString, QString> request = plan.report();
        // section takes the fourth field onward, the exchange path, and the whole string is then
        // compared to check the three fields before it.
        const QString exchange = request.value("arguments").section('|', 3);
        QCOMPARE(request.value("arguments"), "--plugin-name|photoshop|--process-image|" + exchange);
        QVERIFY2(QFileInfo(exchange).isAbsolute(), qPrintable(exchange));
        QVERIFY2(QFileInfo(exchange).absolutePath().startsWith(QDir::tempPath() + "/lmrv2-exchange-"),
                 qPrintable(exchange));
        // Owner-only modes: 700 on the folder, 600 on the map and the picture.
        QCOMPARE(request.value("exchangeFolderMode"), QString("700"));
        QCOMPARE(request.value("mapMode"), QString("600"));
        QCOMPARE(request.value("pictureMode"), QString("600"));
        QCOMPARE(request.value("size"), QString("4x2x%1").arg(depth));
        // 4 * 2 * 3 * depth / 8: 24 bytes at 8 bits, 48 at 16.
        QCOMPARE(request.value("pictureBytes"), QString::number(4 * 2 * 3 * depth / 8));
        // The first six bytes in hex show the rows were written in order from the start.
        QCOMPARE(request.value("firstBytes"), QString(QByteArray(pixels.data(), 6).toHex()));
        QCOMPARE(request.value("showUI"), QString("1"));
        QCOMPARE(request.value("imageFileName"), QString::fromUtf8("/pictures/Tower \xc3\xa9.psd"));
        QCOMPARE(request.value("exif"), QString("<x:xmpmeta/>"));
        QCOMPARE(request.value("iccProfile"), QString("49434350"));
        QCOMPARE(request.value("hostAppName"), QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QCOMPARE(request.value("hostAppVersion"), QString("13.0.1"));
        QCOMPARE(request.value("pluginData"), QString());
        // The same exit code that the answers test logs for "no-answer".
        QCOMPARE(request.value("exitCode"), QString("3"));
        // The profile went into the exchange; the object holds no copy any more.
        QCOMPARE(document->iccProfileByteCount(), 0);
    }

    void requiredSpace_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<quint64>("requiredMiB");
        // Every row equals 300 MiB plus 16 bytes per pixel rounded down to whole MiB: 12000 *
        // 12000 * 16 = 2,304,000,000 bytes, about 2197 MiB; 1 by 1 adds nothing.
        QTest::newRow("1 x 1") << 1 << 1 << quint64(300);
        QTest::newRow("work beyond 2^31 bytes") << 12000 << 12000 << quint64(2197 + 300);
        QTest::newRow("largest document") << 30000 << 30000 << quint64(13732 + 300);
    }

    void requiredSpace()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(quint64, requiredMiB);
        QCOMPARE(CFreeSpaceCheck::requiredMiB(width, height), requiredMiB);
    }

    void freeSpace_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<quint64>("availableBytes");
        QTest::addColumn<bool>("programRuns");
        // A 1 by 1 document needs exactly 300 MiB, so equal passes and one byte less fails.
        QTest::newRow("exactly enough") << true << quint64(300) * 1024 * 1024 << true;
        QTest::newRow("one byte short") << true << quint64(300) * 1024 * 1024 - 1 << false;
        // A probe that cannot tell the free space counts as not enough, whatever it wrote.
        QTest::newRow("free space unknown") << false << quint64(1) << false;
    }

    void freeSpace()
    {
        QFETCH(bool, known);
        QFETCH(quint64, availableBytes);
        QFETCH(bool, programRuns);
        CFreeSpaceCheck::setProbe([known, availableBytes](const QString& folder, quint64& bytes) {
            // The probe answers only for the temporary folder, so the check must ask about that
            // folder.
            if (folder != QDir::tempPath())
                return false;
            bytes = availableBytes;
            return known;
        });
        const std::vector<char> pixels = startTestPixels(1, 1, 8);
        const auto document = startTestDocument(1, 1, 8, pixels);
        const StubProgramPlan plan("no-answer");

        QString boxText;
        const ModalAnswerer<QMessageBox> user([&boxText](QMessageBox& box) {
            boxText = box.text();
            box.accept();
        });
        // -128 in every row: from the no-answer program when it runs, from the refused start when
        // it does not.
        QCOMPARE(document->start(), -128);
        QCOMPARE(plan.programRan(), programRuns);
        if (programRuns) {
            QVERIFY(boxText.isEmpty());
            return;
        }
        // A refused start shows a box, logs the line and leaves no exchange folder.
        QVERIFY2(boxText.contains("not enough free space"), qPrintable(boxText));
        QVERIFY(takePluginTestMessages().contains("D Too small free space!"));
        QVERIFY(leftExchangeFolders().isEmpty());
    }

private:
    // Optional so init and cleanup can start and end the scope around each test.
    std::optional<FreeSpaceScope> m_freeSpace;
};

std::unique_ptr<QObject> makePluginStartTests()
{
    return std::make_unique<TestPluginStart>();
}

#include "tst_pluginStart.moc"
