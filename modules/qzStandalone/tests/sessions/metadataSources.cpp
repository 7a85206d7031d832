#include "metadataSources.h"

#include "support/FilePatching.h"
#include "support/HandMadeMetadata.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QSet>

#include <cstdio>

namespace {

constexpr double kMetresPerInch = 0.0254;

bool writeJpeg(const QImage& picture, const QString& path, bool progressive)
{
    QImageWriter writer(path, "jpg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(picture);
}

bool writeCoolpixPicture(const QImage& picture, const QString& path)
{
    if (!writeJpeg(picture, path, false))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray written = file.readAll();
    std::vector<unsigned char> jpeg(written.begin(), written.end());
    std::vector<unsigned char> segment = {'E', 'x', 'i', 'f', 0, 0};
    const std::vector<unsigned char> exif = OrvoTest::nikonCompactExif();
    segment.insert(segment.end(), exif.begin(), exif.end());
    OrvoTest::insertJpegSegment(jpeg, 1, segment);
    file.seek(0);
    return file.write(reinterpret_cast<const char*>(jpeg.data()), qint64(jpeg.size())) == qint64(jpeg.size());
}

// exiftool's validation warnings of a file; false when exiftool cannot be run.
bool validationWarnings(const QString& path, QSet<QString>* warnings)
{
    QProcess exiftool;
    exiftool.start("exiftool", {"-validate", "-warning", "-a", "-s", path});
    if (!exiftool.waitForFinished(60000) || exiftool.exitStatus() != QProcess::NormalExit)
        return false;
    const QStringList lines = QString::fromUtf8(exiftool.readAllStandardOutput()).split('\n');
    for (const QString& line : lines) {
        const int colon = line.indexOf(" : ");
        if (line.startsWith("Warning") && colon > 0)
            warnings->insert(line.mid(colon + 3));
    }
    return true;
}

} // namespace

int writeMetadataSources(const QString& picturePath, const QString& folderPath)
{
    const QImage picture(picturePath);
    if (picture.isNull())
        return 1;
    const QDir folder(folderPath);
    QImage dense = picture;
    dense.setDotsPerMeterX(qRound(300 / kMetresPerInch));
    dense.setDotsPerMeterY(qRound(300 / kMetresPerInch));
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const bool written = writeJpeg(grey, folder.filePath("grey.jpg"), false)
                         && writeJpeg(picture, folder.filePath("progressive.jpg"), true)
                         && writeJpeg(dense, folder.filePath("density.jpg"), false)
                         && writeCoolpixPicture(picture, folder.filePath("coolpix.jpg"));
    return written ? 0 : 1;
}

int checkValidationKept(const QString& originalPath, const QStringList& savedPaths)
{
    QSet<QString> original;
    if (!validationWarnings(originalPath, &original))
        return 2;
    int result = 0;
    for (const QString& path : savedPaths) {
        QSet<QString> saved;
        if (!validationWarnings(path, &saved))
            return 2;
        for (const QString& warning : saved - original) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(warning));
            result = 1;
        }
    }
    return result;
}
