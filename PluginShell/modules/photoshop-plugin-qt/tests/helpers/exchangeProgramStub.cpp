// Stands in for the program behind the plug-in library: started as
//   lmrv2 --plugin-name photoshop --process-image <exchange>
// it answers through the exchange record as the environment says:
//   LMRV_STUB_ANSWER   "double-width": the picture twice as wide (each row
//                      followed by itself), recorded settings "recorded
//                      settings", exit code 0;
//                      "same-size": the picture with every byte inverted, exit code 0;
//                      "no-answer": ends without answering (exit code 3 stays);
//                      "failure": answers exit code -1;
//                      "exits-at-once": ends before reading anything;
//   LMRV_STUB_REPORT   a file it writes what it was given into, as key=value lines;
//   LMRV_STUB_GATE     a named pipe it waits on, until the writer closes it,
//                      before it answers.

#include "utilsDll/photoshopDataStructure.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using ORVO_lmrv2::PluginDataStructure;

namespace {

QString fileMode(const QString& path)
{
    struct stat status{};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("missing");
    return QString::number(status.st_mode & 07777, 8);
}

void waitAtGate()
{
    const QByteArray gate = qgetenv("LMRV_STUB_GATE");
    if (gate.isEmpty())
        return;
    const int fd = open(gate.constData(), O_RDONLY);
    if (fd < 0)
        return;
    char byte = 0;
    while (read(fd, &byte, 1) > 0) {
    }
    close(fd);
}

void writeReport(const QStringList& lines)
{
    QFile report(QString::fromLocal8Bit(qgetenv("LMRV_STUB_REPORT")));
    if (report.fileName().isEmpty() || !report.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&report);
    for (const QString& line : lines)
        out << line << '\n';
}

QStringList describeRequest(PluginDataStructure& record, const QString& exchange)
{
    return {
        "arguments=" + QCoreApplication::arguments().mid(1).join('|'),
        "exchangeFolderMode=" + fileMode(QFileInfo(exchange).absolutePath()),
        "mapMode=" + fileMode(exchange),
        "pictureMode=" + fileMode(exchange + "-image-tmp"),
        QString("size=%1x%2x%3").arg(record.pictureWidth()).arg(record.pictureHeight()).arg(record.pictureDepth()),
        "pictureBytes=" + QString::number(record.pictureSize()),
        "firstBytes=" + QByteArray(reinterpret_cast<const char*>(record.inputPicture()), 6).toHex(),
        "showUI=" + QString::number(record.showUI()),
        "imageFileName=" + record.imageFileName(),
        "exif=" + record.exif(),
        "iccProfile=" + QString::fromLatin1(record.iccProfile().toHex()),
        "hostAppName=" + record.hostAppName(),
        "hostAppVersion=" + record.hostAppVersion(),
        "pluginData=" + QString::fromUtf8(record.pluginData()),
        "exitCode=" + QString::number(record.exitCode()),
    };
}

bool answerTwiceAsWide(PluginDataStructure& record)
{
    const int width = record.pictureWidth();
    const int height = record.pictureHeight();
    const size_t rowBytes = size_t(width) * 3 * size_t(record.pictureDepth() / 8);
    const QByteArray input(reinterpret_cast<const char*>(record.inputPicture()), int(record.pictureSize()));
    uchar* output = record.createOutputPicture(width * 2, height);
    if (!output)
        return false;
    for (int y = 0; y < height; ++y) {
        const char* row = input.constData() + size_t(y) * rowBytes;
        std::memcpy(output + size_t(y) * 2 * rowBytes, row, rowBytes);
        std::memcpy(output + size_t(y) * 2 * rowBytes + rowBytes, row, rowBytes);
    }
    record.setPluginData(QByteArray("recorded settings"));
    record.setExitCode(ORVO_lmrv2::ORVO_QTAPP_EXIT_CODE_SUCCESS);
    return record.serializeMap();
}

bool answerInverted(PluginDataStructure& record)
{
    const QByteArray input(reinterpret_cast<const char*>(record.inputPicture()), int(record.pictureSize()));
    uchar* output = record.createOutputPicture(record.pictureWidth(), record.pictureHeight());
    if (!output)
        return false;
    for (int i = 0; i < input.size(); ++i)
        output[i] = uchar(~input.at(i));
    record.setExitCode(ORVO_lmrv2::ORVO_QTAPP_EXIT_CODE_SUCCESS);
    return record.serializeMap();
}

bool answerFailure(PluginDataStructure& record)
{
    // A map is only written with a picture beside it.
    if (!record.createOutputPicture(1, 1))
        return false;
    record.setExitCode(ORVO_lmrv2::kExchangeExitCodeFailure);
    return record.serializeMap();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QByteArray answer = qgetenv("LMRV_STUB_ANSWER");
    if (answer == "exits-at-once")
        return 0;
    const QStringList arguments = application.arguments();
    const QString exchange = arguments.size() == 5 ? arguments.at(4) : QString();

    PluginDataStructure record(exchange);
    if (!record.deserializeMap()) {
        writeReport({"arguments=" + arguments.mid(1).join('|'), "request=unreadable"});
        return 2;
    }
    writeReport(describeRequest(record, exchange));
    waitAtGate();
    if (answer == "double-width")
        return answerTwiceAsWide(record) ? 0 : 4;
    if (answer == "same-size")
        return answerInverted(record) ? 0 : 4;
    if (answer == "failure")
        return answerFailure(record) ? 0 : 4;
    return 0;
}
