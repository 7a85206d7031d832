// The plug-in library's side of one exchange, as a separate process:
//   exchangePluginSide <path> <width> <height> <depth> wait
//       writes the request, listens on the socket, prints "ready", then on
//       the line "collect" reads the answer, prints it and removes the files;
//   exchangePluginSide <path> <width> <height> <depth> abandon
//       writes the request, prints "ready" and ends at once, leaving the
//       files and nobody listening.
// The picture bytes follow exchangePattern(), so the reader can check them.

#include "exchangePattern.h"

#include "utilsDll/photoshopDataStructure.h"

#include <QCoreApplication>
#include <QLocalServer>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

using ORVO_lmrv2::PSDataStructure;

namespace {

void say(const std::string& line)
{
    std::cout << line << std::endl;
}

bool writeRequest(PSDataStructure& record, int width, int height, int depth)
{
    const std::vector<uchar> picture = exchangePattern(qint64(width) * height * 3 * depth / 8);
    record.clear();
    record.setInputPicture(picture.data(), qint64(picture.size()), width, height, depth);
    record.setImageFileName("/pictures/Tower.psd");
    record.setExif("<x:xmpmeta/>");
    record.setPluginData(QByteArray("recorded settings"));
    record.setShowUI(true);
    record.setHostAppName("Host");
    record.setHostAppVersion("13.0");
    record.setExitCode(ORVO_lmrv2::kExchangeExitCodeNoResult);
    record.setIccProfile("ICCP", 4);
    return record.serializeMap();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 6)
        return 2;
    const QString path = arguments.at(1);
    const int width = arguments.at(2).toInt();
    const int height = arguments.at(3).toInt();
    const int depth = arguments.at(4).toInt();
    const bool waits = arguments.at(5) == "wait";

    PSDataStructure record(path);
    if (!writeRequest(record, width, height, depth))
        return 3;
    if (!waits) {
        say("ready");
        std::_Exit(0); // gone without clearing up, as a plug-in that was killed
    }

    QLocalServer server;
    if (!PSDataStructure::listenForProgram(server))
        return 4;
    say("ready");

    std::string command;
    std::getline(std::cin, command);
    if (command != "collect")
        return 5;
    const bool read = record.deserializeMap();
    const bool pictureMatches =
        record.inputPicture() && patternMatches(record.inputPicture(), qint64(record.pictureSize()));
    say(QString("read=%1 exitCode=%2 width=%3 height=%4 size=%5 picture=%6 pluginData=%7")
            .arg(read)
            .arg(record.exitCode())
            .arg(record.pictureWidth())
            .arg(record.pictureHeight())
            .arg(record.pictureSize())
            .arg(pictureMatches)
            .arg(QString::fromUtf8(record.pluginData()))
            .toStdString());
    return 0;
}
