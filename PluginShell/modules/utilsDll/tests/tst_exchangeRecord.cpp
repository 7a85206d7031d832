// The exchange record of the image-editor road: the map file's bytes, both
// sides of one exchange in two real processes, the files each case leaves,
// and maps or pictures that must be refused.

#include "helpers/exchangePattern.h"

#include "utilsDll/photoshopDataStructure.h"

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using ORVO_lmrv2::PhotoshopDataStructure;
using ORVO_lmrv2::PluginDataStructure;
using ORVO_lmrv2::PSDataStructure;

namespace {

// Writes map files field by field, so tests can also write broken ones.
class MapBytes
{
public:
    explicit MapBytes(quint32 count) : m_stream(&m_bytes, QIODevice::WriteOnly) { m_stream << count; }

    // Each writer emits the key, a type tag, a zero flag byte and then the value, and returns the
    // builder through the comma operator so calls can be chained; the tags are the ones the
    // serializer's own output is compared against in pluginSideWritesTheMapFieldByField.
    MapBytes& integer(const QString& key, qint32 value) { return entry(key, 2) << value, *this; }
    MapBytes& longLong(const QString& key, qint64 value) { return entry(key, 4) << value, *this; }
    MapBytes& text(const QString& key, const QString& value) { return entry(key, 10) << value, *this; }
    MapBytes& boolean(const QString& key, bool value) { return entry(key, 1) << value, *this; }
    MapBytes& bytes(const QString& key, const QByteArray& value) { return entry(key, 12) << value, *this; }
    // An entry with type 0, flag byte 1 and an empty string, the form the serializer writes for
    // "exif" when it was added without a value.
    MapBytes& empty(const QString& key) { return m_stream << key << quint32(0) << qint8(1) << QString(), *this; }
    // Writes only the entry header with any type tag and no value, so a reader meets an unknown
    // type (69 in "unknown value type") followed directly by the end of the data.
    MapBytes& raw(quint32 type, const QString& key) { return entry(key, type), *this; }

    // The stream writes straight into m_bytes, so this copy holds everything streamed so far;
    // nothing checks that the count given to the constructor matches the entries written.
    QByteArray data() const { return m_bytes; }

private:
    QDataStream& entry(const QString& key, quint32 type) { return m_stream << key << type << qint8(0); }

    // Must be declared before m_stream: members are built in declaration order, and the stream's
    // constructor takes the address of this array.
    QByteArray m_bytes;
    QDataStream m_stream;
};

// Writes the five fields in the order the serializer uses and takes every value as given, so the
// refused cases can pass sizes that disagree; in these tests a good size is width × height × 3 ×
// depth/8, e.g. 4 × 3 at depth 8 gives 36 and at depth 16 gives 72.
QByteArray validRequest(int width, int height, int depth, qint64 pictureSize, int exitCode)
{
    return MapBytes(5)
        .integer("width", width)
        .longLong("pictureSize", pictureSize)
        .integer("height", height)
        .integer("exitCode", exitCode)
        .integer("depth", depth)
        .data();
}

// WriteOnly truncates an existing file; true only when the whole array was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file and an empty file both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray patternBytes(qint64 size)
{
    const std::vector<uchar> pattern = exchangePattern(size);
    // The int cast limits the pattern to sizes that fit an int, which every caller here keeps to.
    return QByteArray(reinterpret_cast<const char*>(pattern.data()), int(pattern.size()));
}

// Which of the exchange's files exist, as "map image image-tmp" flags.
QString filesLeft(const QString& path)
{
    // Suffixes are checked in a fixed order, so the result is always a subsequence of "map image
    // image-tmp", and an empty string when none exist.
    QStringList present;
    for (const QString& suffix : {QString(), QString("-image"), QString("-image-tmp")}) {
        if (QFile::exists(path + suffix))
            present.append(suffix.isEmpty() ? QString("map") : suffix.mid(1));
    }
    return present.join(' ');
}

bool ownerOnly(const QString& path)
{
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    // Only group and other bits are looked at; the owner's own bits may be anything.
    return (QFileInfo(path).permissions() & others) == 0;
}

// A socket file that nobody listens on any more, as a killed listener leaves it.
bool leaveStaleSocket(const QString& path)
{
    // Binding creates the socket file on disk, and closing without unlinking leaves the file
    // behind with nothing listening.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // qstrncpy cuts the path to the size of sun_path and always ends it with a NUL.
    qstrncpy(address.sun_path, native.constData(), sizeof(address.sun_path));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    // True only when the bind succeeded and the file it made is still there.
    return bound && QFile::exists(path);
}

// Runs the exchangePluginSide helper beside the test binary and talks to it by lines on stdin and
// stdout; call start first, then collect only when it was started waiting, then finishedCleanly.
class PluginSideProcess
{
public:
    bool start(const QString& path, int width, int height, int depth, bool waits)
    {
        m_process.start(QCoreApplication::applicationDirPath() + "/exchangePluginSide",
                        {path, QString::number(width), QString::number(height), QString::number(depth),
                         waits ? "wait" : "abandon"});
        // The helper prints "ready" once its request is written; a timeout gives an empty line and
        // so a failed start.
        return readLine() == "ready";
    }

    QString collect()
    {
        // The helper answers with one line describing the answer it read, in the form the
        // exchangeBetweenTwoProcesses rows expect.
        m_process.write("collect\n");
        return readLine();
    }

    bool finishedCleanly()
    {
        // Passes only when the helper ends within 30 s, without crashing, with exit code 0.
        return m_process.waitForFinished(30000) && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == 0;
    }

private:
    QString readLine()
    {
        // Waits until a whole line is buffered; returns an empty string if no data arrives for 30
        // s.
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000))
                return QString();
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    QProcess m_process;
};

} // namespace

// Every test builds its fixtures in one temporary folder that lives as long as the test object, so
// each test uses its own file name to keep clear of the others' leftovers.
class TestExchangeRecord : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

    QString fixturePath(const char* name) const { return m_folder.path() + '/' + name; }

private slots:
    void pluginSideWritesTheMapFieldByField()
    {
        // The inner scope ends the record's life before the final check, so the files it removes
        // on destruction are gone by then.
        const QString path = fixturePath("format");
        {
            PSDataStructure record(path);
            const QByteArray picture = patternBytes(6);
            // Arguments are data, byte size, width, height and depth: 2 × 1 pixels × 3 at depth 8
            // is 6 bytes.
            record.setInputPicture(reinterpret_cast<const uchar*>(picture.constData()), 6, 2, 1, 8);
            record.setExitCode(3);
            record.setShowUI(false);
            QVERIFY(record.exif().isEmpty()); // adds "exif" without a value
            QVERIFY(record.serializeMap());

            // Six fields were set (four from the picture, exitCode, showUI) plus the value-less
            // "exif", hence seven entries; comparing hex makes a mismatch show the differing
            // bytes.
            const QByteArray expected = MapBytes(7)
                                            .integer("width", 2)
                                            .boolean("showUI", false)
                                            .longLong("pictureSize", 6)
                                            .integer("height", 1)
                                            .integer("exitCode", 3)
                                            .empty("exif")
                                            .integer("depth", 8)
                                            .data();
            QCOMPARE(readFile(path).toHex(), expected.toHex());
            // The picture travels in its own file beside the map, as the raw bytes.
            QCOMPARE(readFile(path + "-image"), picture);
        }
        QCOMPARE(filesLeft(path), QString()); // the plug-in side removes its files at the end
    }

    void programReadsWhatThePluginWrote()
    {
        const QString path = fixturePath("typed");
        PSDataStructure request(path);
        const QByteArray picture = patternBytes(24);
        request.setInputPicture(reinterpret_cast<const uchar*>(picture.constData()), 24, 2, 2, 16);
        // Non-ASCII UTF-8 bytes check that text values are read back as UTF-8.
        request.setImageFileName("/pictures/Tower \xc3\xa9.psd");
        request.setExif("<x:xmpmeta/>");
        // Lengths are passed explicitly so the embedded NUL bytes are kept and must survive the
        // round trip.
        request.setPluginData("saved\0state", 11);
        request.setShowUI(true);
        request.setHostAppName("Host");
        request.setHostAppVersion("13.0");
        request.setExitCode(3);
        request.setIccProfile("ICC\0P", 5);
        QVERIFY(request.serializeMap());

        PluginDataStructure program(path);
        QVERIFY(program.deserializeMap());
        QCOMPARE(program.pictureWidth(), 2);
        QCOMPARE(program.pictureHeight(), 2);
        QCOMPARE(program.pictureDepth(), 16);
        QCOMPARE(program.pictureSize(), quint64(24));
        QVERIFY(patternMatches(program.inputPicture(), 24));
        QCOMPARE(program.imageFileName(), QString::fromUtf8("/pictures/Tower \xc3\xa9.psd"));
        QCOMPARE(program.exif(), QString("<x:xmpmeta/>"));
        QCOMPARE(program.pluginData(), QByteArray("saved\0state", 11));
        QCOMPARE(program.showUI(), true);
        QCOMPARE(program.hostAppName(), QString("Host"));
        QCOMPARE(program.hostAppVersion(), QString("13.0"));
        QCOMPARE(program.exitCode(), 3);
        QCOMPARE(program.iccProfile(), QByteArray("ICC\0P", 5));
        QCOMPARE(filesLeft(path), QString("map image-tmp")); // the picture is renamed while in use
    }

    void exchangeBetweenTwoProcesses_data()
    {
        // One row per combination of whether the plug-in side waits and whether the program writes
        // a result.
        QTest::addColumn<bool>("pluginWaits");
        QTest::addColumn<bool>("producesResult");
        QTest::addColumn<QString>("filesAfterProgram");
        QTest::addColumn<QString>("collected");

        // With a result the answer is 5 × 2 at depth 16, 60 bytes; without one, exit code 3 and
        // the request's 4 × 3, 72 bytes, come back unchanged.
        QTest::newRow("result, plug-in waiting")
            << true << true << "map image"
            << "read=1 exitCode=0 width=5 height=2 size=60 picture=1 pluginData=new settings";
        QTest::newRow("no result, plug-in waiting")
            << true << false << "map" << "read=1 exitCode=3 width=4 height=3 size=72 picture=0 pluginData=new settings";
        // When nobody waits, every file is gone as soon as the program side finishes, and nothing
        // is collected.
        QTest::newRow("result, nobody waiting") << false << true << "" << "";
        QTest::newRow("no result, nobody waiting") << false << false << "" << "";
    }

    void exchangeBetweenTwoProcesses()
    {
        QFETCH(bool, pluginWaits);
        QFETCH(bool, producesResult);
        QFETCH(QString, filesAfterProgram);
        QFETCH(QString, collected);

        // A fresh path inside its own folder, which must be readable by its owner only.
        const QString path = PSDataStructure::newExchangePath();
        QVERIFY(!path.isEmpty());
        const QString privateFolder = QFileInfo(path).absolutePath();
        QVERIFY(ownerOnly(privateFolder));

        PluginSideProcess plugin;
        // The helper writes a 4 × 3 depth-16 request, 72 bytes, with plug-in data "recorded
        // settings", and prints "ready" only after that.
        QVERIFY(plugin.start(path, 4, 3, 16, pluginWaits));
        {
            // The scope makes the program side finish and clean up before the files are counted.
            PluginDataStructure program(path);
            QVERIFY(program.deserializeMap());
            QCOMPARE(program.pictureSize(), quint64(72));
            QVERIFY(patternMatches(program.inputPicture(), 72));
            QCOMPARE(program.pluginData(), QByteArray("recorded settings"));
            if (producesResult) {
                // The output keeps the request's depth 16, so 5 × 2 pixels make the 60 bytes
                // filled here.
                uchar* result = program.createOutputPicture(5, 2);
                QVERIFY(result);
                fillExchangePattern(result, 60);
            }
            program.setPluginData(QByteArray("new settings"));
            // Success claimed without a result picture still reads as no result.
            program.setExitCode(ORVO_lmrv2::ORVO_QTAPP_EXIT_CODE_SUCCESS);
            QVERIFY(program.serializeMap());
            // Without a result picture the exit code stays the 3 the request carried.
            QCOMPARE(program.exitCode(), producesResult ? 0 : 3);
        }
        QCOMPARE(filesLeft(path), filesAfterProgram);

        if (pluginWaits)
            QCOMPARE(plugin.collect(), collected);
        // The helper must end cleanly in every row, including those where it did not wait.
        QVERIFY(plugin.finishedCleanly());
        QCOMPARE(filesLeft(path), QString());
        // The private folder from newExchangePath goes away with the last file.
        QVERIFY(!QFileInfo::exists(privateFolder));
    }

    void refusedExchanges_data()
    {
        QTest::addColumn<QByteArray>("map");
        // A negative count means no picture file is written at all.
        QTest::addColumn<qint64>("pictureBytes");

        QTest::newRow("width disagrees with size") << validRequest(4, 3, 8, 40, 0) << qint64(40);
        QTest::newRow("depth 12") << validRequest(4, 3, 12, 54, 0) << qint64(54);
        QTest::newRow("zero width") << validRequest(0, 3, 8, 0, 0) << qint64(0);
        QTest::newRow("negative height") << validRequest(4, -3, 8, -36, 0) << qint64(0);
        // 65536 × 65536 × 6 is 6 × 2³², which wraps to a size of 0 in 32 bits; the reader must
        // refuse it although 0 equals the wrapped product.
        QTest::newRow("size wraps in 32 bits")
            << validRequest(65536, 65536, 16, qint64(65536) * 65536 * 6 % 4294967296LL, 0) << qint64(0);
        // 2147483647² × 6 does not fit in a signed 64-bit integer.
        QTest::newRow("size overflows 64 bits")
            << validRequest(2147483647, 2147483647, 16, 2, 0) << qint64(2);
        QTest::newRow("text as width")
            << MapBytes(4).text("width", "4").longLong("pictureSize", 36).integer("height", 3).integer("depth", 8).data()
            << qint64(36);
        QTest::newRow("missing depth")
            << MapBytes(3).integer("width", 4).longLong("pictureSize", 36).integer("height", 3).data() << qint64(36);
        // The width entry takes 27 bytes after the 4-byte count, so 40 bytes end inside the
        // "pictureSize" key.
        QTest::newRow("truncated map") << validRequest(4, 3, 8, 36, 0).left(40) << qint64(36);
        // The count is big-endian, as QDataStream writes it: nine entries announced where five
        // follow.
        QTest::newRow("more entries announced") << validRequest(4, 3, 8, 36, 0).replace(0, 4, "\0\0\0\x09", 4)
                                                << qint64(36);
        QTest::newRow("two billion entries announced")
            << validRequest(4, 3, 8, 36, 0).replace(0, 4, "\x7f\xff\xff\xff", 4) << qint64(36);
        QTest::newRow("unknown value type")
            << MapBytes(6)
                   .integer("width", 4)
                   .longLong("pictureSize", 36)
                   .integer("height", 3)
                   .integer("exitCode", 0)
                   .integer("depth", 8)
                   .raw(69, "exif")
                   .data()
            << qint64(36);
        // The picture file must hold exactly pictureSize bytes; one byte fewer or more is refused.
        QTest::newRow("picture one byte short") << validRequest(4, 3, 8, 36, 0) << qint64(35);
        QTest::newRow("picture one byte long") << validRequest(4, 3, 8, 36, 0) << qint64(37);
        QTest::newRow("no picture file") << validRequest(4, 3, 8, 36, 0) << qint64(-1);
    }

    void refusedExchanges()
    {
        QFETCH(QByteArray, map);
        QFETCH(qint64, pictureBytes);
        const QString path = fixturePath("refused");
        // The files are written again before each side reads, so the second read sees the same
        // bytes whatever the first one renamed or removed.
        const auto writeFixture = [&] {
            return writeFile(path, map) && (pictureBytes < 0 || writeFile(path + "-image", patternBytes(pictureBytes)));
        };

        // The plug-in side reading an answer marks it as a failure.
        QVERIFY(writeFixture());
        {
            PSDataStructure answer(path);
            QVERIFY(!answer.deserializeMap());
            // A refused answer leaves exit code -1, size 0 and no picture on the plug-in side.
            QCOMPARE(answer.exitCode(), -1);
            QCOMPARE(answer.pictureSize(), quint64(0));
            QVERIFY(!answer.inputPicture());
        }

        // The program side reading a request maps nothing.
        QVERIFY(writeFixture());
        {
            PluginDataStructure request(path);
            QVERIFY(!request.deserializeMap());
            QVERIFY(!request.inputPicture());
        }
        // Every row reuses the name "refused", so all three files, including one the program side
        // may have renamed, are removed before the next row.
        QFile::remove(path);
        QFile::remove(path + "-image");
        QFile::remove(path + "-image-tmp");
    }

    void failedRenameFailsTheRead()
    {
        const QString path = fixturePath("renamed");
        QVERIFY(writeFile(path, validRequest(4, 3, 8, 36, 3)));
        QVERIFY(writeFile(path + "-image", patternBytes(36)));
        // A leftover working file blocks the rename of the picture, which must make the whole read
        // fail.
        QVERIFY(writeFile(path + "-image-tmp", "left from another run"));

        PluginDataStructure request(path);
        QVERIFY(!request.deserializeMap());
        QVERIFY(!request.inputPicture());
        QCOMPARE(readFile(path + "-image"), patternBytes(36)); // the plug-in's picture is untouched
    }

    void programGoneBeforeAnsweringLeavesNothingBehind()
    {
        const QString path = PSDataStructure::newExchangePath();
        QVERIFY(!path.isEmpty());
        {
            PSDataStructure plugin(path);
            const QByteArray picture = patternBytes(36);
            plugin.setInputPicture(reinterpret_cast<const uchar*>(picture.constData()), 36, 4, 3, 8);
            plugin.setExitCode(3);
            QVERIFY(plugin.serializeMap());
            // The program took the picture under its working name and ended
            // without an answer.
            QVERIFY(QFile::rename(path + "-image", path + "-image-tmp"));

            // The map read back is the plug-in's own request, still with exit code 3, so it reads
            // successfully but yields no picture.
            QVERIFY(plugin.deserializeMap());
            QCOMPARE(plugin.exitCode(), 3);
            QVERIFY(!plugin.inputPicture());
        }
        // Destruction removes the renamed working file too, and the private folder with it.
        QCOMPARE(filesLeft(path), QString());
        QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
    }

    void answerWithoutExitCodeIsNoResult()
    {
        const QString path = fixturePath("noExitCode");
        QVERIFY(writeFile(path, MapBytes(4)
                                    .integer("width", 4)
                                    .longLong("pictureSize", 36)
                                    .integer("height", 3)
                                    .integer("depth", 8)
                                    .data()));
        PSDataStructure answer(path);
        QVERIFY(answer.deserializeMap());
        // A map with no exitCode entry still reads, but reports exit code -1 and gives no picture.
        QCOMPARE(answer.exitCode(), -1);
        QVERIFY(!answer.inputPicture());
    }

    void outputPictureNeedsAPositiveSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("zero width") << 0 << 2;
        QTest::newRow("negative height") << 2 << -1;
    }

    void outputPictureNeedsAPositiveSize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        const QString path = fixturePath("output");
        QVERIFY(writeFile(path, validRequest(4, 3, 8, 36, 3)));
        QVERIFY(writeFile(path + "-image", patternBytes(36)));

        PluginDataStructure program(path);
        QVERIFY(program.deserializeMap());
        // A refused output picture leaves the request's width and exit code untouched, so the
        // answer still says no result.
        QVERIFY(!program.createOutputPicture(width, height));
        QCOMPARE(program.pictureWidth(), 4);
        QVERIFY(program.serializeMap());
        QCOMPARE(program.exitCode(), 3);
    }

    void onlyAnExchangeProbesTheSocket()
    {
        QLocalServer server;
        // The listening socket lives under XDG_RUNTIME_DIR and must be readable by its owner only.
        QVERIFY(PSDataStructure::listenForProgram(server));
        const QString socketPath = PhotoshopDataStructure::waitingSocketPath();
        QCOMPARE(QFileInfo(socketPath).absolutePath(), QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).absolutePath());
        QVERIFY(ownerOnly(socketPath));

        { PluginDataStructure standalone; }
        QVERIFY(!server.waitForNewConnection(0));

        { PluginDataStructure exchange(fixturePath("probed")); }
        // A record built with a path connects during its construction or destruction, even though
        // no files exist for it; a zero timeout checks only connections already pending.
        QVERIFY(server.waitForNewConnection(0));
    }

    void listeningKeepsALiveSocketAndReplacesAStaleOne()
    {
        const QString socketPath = PhotoshopDataStructure::waitingSocketPath();
        {
            QLocalServer first;
            QVERIFY(PSDataStructure::listenForProgram(first));
            QLocalServer second;
            // A second listener is refused while the first still accepts connections on the same
            // path.
            QVERIFY(!PSDataStructure::listenForProgram(second));
            QLocalSocket client;
            client.connectToServer(socketPath);
            QVERIFY(client.waitForConnected(30000)); // the first listener still answers
        }

        // The socket file is removed first so leaveStaleSocket can bind at that path.
        QFile::remove(socketPath);
        QVERIFY(leaveStaleSocket(socketPath));
        QLocalServer server;
        // A socket file with no listener behind it is replaced rather than refused.
        QVERIFY(PSDataStructure::listenForProgram(server));
    }
};

// A core application without a GUI, which also gives applicationDirPath for finding the helper.
QTEST_GUILESS_MAIN(TestExchangeRecord)
#include "tst_exchangeRecord.moc"
