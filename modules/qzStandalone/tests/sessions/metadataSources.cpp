/*
 * Writes JPEG test inputs from one picture, and compares the validation warnings of saved files
 * against an original's. writeMetadataSources encodes the picture through QImageWriter in several
 * forms, and writeCoolpixPicture splices an EXIF segment into one of them after it is written.
 * checkNoValidationWarningGained depends on the external metadata tool and reports each warning a
 * saved file has that the original lacks.
 */
#include "metadataSources.h"

#include "support/FilePatching.h"
#include "support/HandMadeMetadata.h"
#include "support/MetadataTool.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <set>
#include <string>

namespace {

// 300 dpi becomes dots per metre as 300 / 0.0254 ≈ 11811.02, which qRound turns into 11811.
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
    const std::string file = QFile::encodeName(path).toStdString();
    std::vector<unsigned char> jpeg = OrvoTest::readBytes(file);
    // The APP1 EXIF payload starts with "Exif" and two zero bytes, with the TIFF-structured data
    // after them.
    std::vector<unsigned char> segment = {'E', 'x', 'i', 'f', 0, 0};
    const std::vector<unsigned char> exif = OrvoTest::nikonCompactExif();
    segment.insert(segment.end(), exif.begin(), exif.end());
    OrvoTest::insertJpegSegment(jpeg, 1, segment);
    OrvoTest::writeBytes(file, jpeg);
    // Reading the file back confirms that the patched bytes reached the disk.
    return OrvoTest::readBytes(file) == jpeg;
}

std::string localPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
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
    // && stops at the first failed write, so the files after it are not written.
    const bool written = writeJpeg(grey, folder.filePath("grey.jpg"), false)
                         && writeJpeg(picture, folder.filePath("progressive.jpg"), true)
                         && writeJpeg(dense, folder.filePath("density.jpg"), false)
                         && writeCoolpixPicture(picture, folder.filePath("coolpix.jpg"));
    return written ? 0 : 1;
}

int checkNoValidationWarningGained(const QString& originalPath, const QStringList& savedPaths)
{
    // 2 separates "cannot check" from 1, "a warning was gained".
    if (!OrvoTest::hasMetadataTool())
        return 2;
    const std::set<std::string> original = OrvoTest::validationWarnings(localPath(originalPath));
    int result = 0;
    for (const QString& path : savedPaths) {
        // The loop goes on after a failure, so every gained warning of every saved file is
        // printed.
        for (const std::string& warning : OrvoTest::validationWarningsGained(original, localPath(path))) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), warning.c_str());
            result = 1;
        }
    }
    return result;
}
