// Writes into the folder given as argument the picture files whose headers
// state what the program must refuse before it decodes anything:
//   huge65536.tif  a TIFF of 65536 x 65536 (a 32-bit pixel count wraps to 0)
//   huge50000.jpg  a JPEG of 50000 x 50000 (a 32-bit pixel count turns negative)
//   over24m.jpg    a JPEG of 6001 x 4000, just over 24,000,000 pixels
//   cmyk.jpg       a JPEG in CMYK colours
//   alpha.tif      an RGB TIFF with a transparency channel
// Only the headers are large: each file is a few hundred bytes. It also writes
//   wide.tif       a grey TIFF of 66000 x 40, which opens but is wider than a
//                  JPEG file can be
// With "--middle <picture> <target>" it writes instead the middle of the
// picture (the half of its width and height about its centre) as a JPEG, the
// picture a crop to the middle should save.
// With "--damaged-profile <picture> <target>" it writes instead the JPEG
// picture with an sRGB profile one byte shorter than its header says, as a
// camera or an editor that cut it would leave it.
// With "--oriented <picture> <folder>" it writes the picture as a camera
// stores it for each EXIF orientation n from 1 to 8, turned and mirrored so
// that orientation n shows it as it is, with n written beside it:
// oriented<n>.jpg, and oriented6.tif for the sideways TIFF.
// With "--orientation-tag <n> <file>..." it ends with code 0 when each file
// states the EXIF orientation n.
// With "--same-picture <reference> <file>..." it ends with code 0 when each
// file shows the reference's picture: its size within 1 pixel, its content at
// most 1 pixel aside, and a peak signal-to-noise ratio of at least 35 dB
// against it.
// With "--front-edges <taken> <corrected>" it ends with code 0 when the demo
// front's side edges bend in the picture as taken and are straight in the
// corrected one.
// With "--metadata-sources <picture> <folder>" it writes the picture as JPEG
// files without EXIF data and as a Nikon compact's JPEG (metadataSources.h).
// With "--no-validation-warning-gained <original> <saved>..." it ends with code
// 0 when no saved file draws a validation warning that the original does not.

#include "FrontEdges.h"
#include "metadataSources.h"
#include "pictureHeaders.h"
#include "testPictures.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The crop's edges at a quarter of each side, rounded as the engine rounds them.
int writeMiddle(const QString& picturePath, const QString& targetPath)
{
    const QImage picture(picturePath);
    if (picture.isNull())
        return 1;
    const QRect middle(qRound(picture.width() * 0.25), qRound(picture.height() * 0.25), qRound(picture.width() * 0.5),
                       qRound(picture.height() * 0.5));
    return picture.copy(middle).save(targetPath, "JPG", 100) ? 0 : 1;
}

// The picture's bytes with one APP2 segment after its SOI that holds the
// profile short of its last byte, as chunk 1 of 1.
int writeDamagedProfile(const QString& picturePath, const QString& targetPath)
{
    QFile picture(picturePath);
    if (!picture.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = picture.readAll();
    const QByteArray profile = QColorSpace(QColorSpace::SRgb).iccProfile();
    if (!bytes.startsWith("\xFF\xD8") || profile.isEmpty())
        return 1;
    const QByteArray payload = QByteArray("ICC_PROFILE", 12) + char(1) + char(1) + profile.left(profile.size() - 1);
    const int length = payload.size() + 2;
    const QByteArray segment = QByteArray("\xFF\xE2", 2) + char(length >> 8) + char(length & 0xFF) + payload;
    return writeFile(targetPath, bytes.left(2) + segment + bytes.mid(2)) ? 0 : 1;
}

// Where the first row and the first column of the stored picture lie on the
// picture as shown, as the EXIF orientation codes 1 to 8 state it.
enum class Side { Top, Bottom, Left, Right };
struct FirstRowAndColumn
{
    Side row;
    Side column;
};
const FirstRowAndColumn kOrientations[] = {{Side::Top, Side::Left},    {Side::Top, Side::Right},
                                           {Side::Bottom, Side::Right}, {Side::Bottom, Side::Left},
                                           {Side::Left, Side::Top},     {Side::Right, Side::Top},
                                           {Side::Right, Side::Bottom}, {Side::Left, Side::Bottom}};

// The pixels a camera stores for the picture `shown` with the orientation `code`.
QImage storedFor(const QImage& shown, int code)
{
    const QImage picture = shown.convertToFormat(QImage::Format_RGB32);
    const FirstRowAndColumn sides = kOrientations[code - 1];
    const bool rowsAcross = sides.row == Side::Top || sides.row == Side::Bottom;
    const int w = picture.width();
    const int h = picture.height();
    QImage stored(rowsAcross ? picture.size() : picture.size().transposed(), QImage::Format_RGB32);
    for (int y = 0; y < stored.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(stored.scanLine(y));
        for (int x = 0; x < stored.width(); ++x) {
            // Stored row y lies y rows in from the first row's side, column x x columns in from the first column's.
            const int shownX = rowsAcross ? (sides.column == Side::Left ? x : w - 1 - x)
                                          : (sides.row == Side::Left ? y : w - 1 - y);
            const int shownY = rowsAcross ? (sides.row == Side::Top ? y : h - 1 - y)
                                          : (sides.column == Side::Top ? x : h - 1 - x);
            row[x] = reinterpret_cast<const QRgb*>(picture.constScanLine(shownY))[shownX];
        }
    }
    return stored;
}

int writeOriented(const QString& picturePath, const QString& folderPath)
{
    const QImage shown(picturePath);
    if (shown.isNull())
        return 1;
    const QDir folder(folderPath);
    const auto write = [&](int code, Orvo::FileFormat format, const char* extension) {
        TestPicture stored;
        stored.content = storedFor(shown, code);
        stored.orientation = code;
        stored.format = format;
        return writeTestPicture(folder.filePath(QString("oriented%1.%2").arg(code).arg(extension)), stored);
    };
    for (int code = 1; code <= 8; ++code) {
        if (!write(code, Orvo::kFileFormatJPEG, "jpg"))
            return 1;
    }
    return write(6, Orvo::kFileFormatTIFF, "tif") ? 0 : 1;
}

int checkOrientationTags(int code, const QStringList& paths)
{
    int result = 0;
    for (const QString& path : paths) {
        Orvo::Image* image = loadTestPicture(path);
        const int stated = image ? image->GetExif()->GetValue(Orvo::Exif::kMetaDataOrientationKey).AsInt() : -1;
        if (image)
            image->Release();
        if (stated != code) {
            std::fprintf(stderr, "%s states the orientation %d, not %d\n", qPrintable(path), stated, code);
            result = 1;
        }
    }
    return result;
}

// How far a picture lies from a reference: the shift of its content that
// matches the reference best, searched up to a tenth of the reference's
// smaller side each way, and the peak signal-to-noise ratio of the two as
// they lie, in grey levels over the part both cover.
struct Alignment
{
    QPoint shift;
    double psnr = 0.0;
};

// The mean squared grey difference of `picture` moved by `shift` against
// `reference`, over the reference's area less `margin` on each side, every
// `step` pixels.
double meanSquaredDifference(const QImage& reference, const QImage& picture, QPoint shift, int margin, int step)
{
    double sum = 0.0;
    int count = 0;
    for (int y = margin; y < reference.height() - margin; y += step) {
        const int movedY = y - shift.y();
        if (movedY < 0 || movedY >= picture.height())
            continue;
        const QRgb* referenceRow = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        const QRgb* pictureRow = reinterpret_cast<const QRgb*>(picture.constScanLine(movedY));
        for (int x = margin; x < reference.width() - margin; x += step) {
            const int movedX = x - shift.x();
            if (movedX < 0 || movedX >= picture.width())
                continue;
            const double difference = qGray(referenceRow[x]) - qGray(pictureRow[movedX]);
            sum += difference * difference;
            ++count;
        }
    }
    return count > 0 ? sum / count : 65025.0;
}

// The shift within `reach` of `around` with the smallest difference.
QPoint bestShift(const QImage& reference, const QImage& picture, QPoint around, int reach, int margin, int step)
{
    QPoint best = around;
    double smallest = -1.0;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint shift = around + QPoint(dx, dy);
            const double difference = meanSquaredDifference(reference, picture, shift, margin, step);
            if (smallest < 0.0 || difference < smallest) {
                smallest = difference;
                best = shift;
            }
        }
    }
    return best;
}

Alignment alignment(const QImage& reference, const QImage& picture)
{
    // Searched on pictures a quarter the size first, then to the pixel about the shift found there.
    constexpr int kCoarse = 4;
    const int reach = std::min(reference.width(), reference.height()) / 10;
    const QImage smallReference = reference.scaled(reference.size() / kCoarse, Qt::IgnoreAspectRatio,
                                                   Qt::SmoothTransformation);
    const QImage smallPicture = picture.scaled(picture.size() / kCoarse, Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation);
    // Every other pixel in each direction tells the shift as well as all of them.
    const QPoint coarse = bestShift(smallReference, smallPicture, QPoint(), reach / kCoarse, reach / kCoarse, 2);
    Alignment found;
    found.shift = bestShift(reference, picture, coarse * kCoarse, kCoarse, reach + kCoarse, 2);
    const double unshifted = meanSquaredDifference(reference, picture, QPoint(), 0, 1);
    found.psnr = unshifted > 0.0 ? 10.0 * std::log10(255.0 * 255.0 / unshifted) : 99.0;
    return found;
}

int checkSamePicture(const QString& referencePath, const QStringList& paths)
{
    const QImage reference = QImage(referencePath).convertToFormat(QImage::Format_RGB32);
    if (reference.isNull())
        return 2;
    int result = 0;
    for (const QString& path : paths) {
        const QImage picture = QImage(path).convertToFormat(QImage::Format_RGB32);
        if (picture.isNull())
            return 2;
        const Alignment found = alignment(reference, picture);
        const bool sameSize = std::abs(picture.width() - reference.width()) <= 1
                              && std::abs(picture.height() - reference.height()) <= 1;
        const bool inPlace = std::abs(found.shift.x()) <= 1 && std::abs(found.shift.y()) <= 1;
        std::fprintf(stderr, "%s: %d x %d, its content %d, %d pixels aside, %.1f dB from %s (%d x %d)\n",
                     qPrintable(path), picture.width(), picture.height(), found.shift.x(), found.shift.y(),
                     found.psnr, qPrintable(referencePath), reference.width(), reference.height());
        if (!sameSize || !inPlace || found.psnr < 35.0)
            result = 1;
    }
    return result;
}

// The largest distance in pixels of the front's edges from straight lines;
// negative when the picture cannot be read or its front cannot be followed.
double frontEdgeDeviation(const QString& path)
{
    Orvo::Image* image = loadTestPicture(path);
    if (!image)
        return -1.0;
    const Orvo::PixelData& pixels = *image->GetPixelData();
    const double deviation =
        DemoPicture::frontEdgeStraightness(static_cast<const std::uint8_t*>(pixels.Buffer()), int(pixels.Width()),
                                           int(pixels.Height()), std::ptrdiff_t(pixels.Stride()))
            .worstDeviation;
    image->Release();
    return deviation;
}

int checkFrontEdges(const QString& taken, const QString& corrected)
{
    const double bent = frontEdgeDeviation(taken);
    const double straightened = frontEdgeDeviation(corrected);
    std::fprintf(stderr, "the front's edges deviate by %.3f px as taken, by %.3f px corrected\n", bent, straightened);
    return bent > 0.5 && straightened >= 0.0 && straightened < 0.3 ? 0 : 1;
}

// qCompress puts the length before the zlib stream that a deflated TIFF strip holds.
QByteArray wideTiff()
{
    const quint32 width = 66000;
    const quint32 height = 40;
    return tiffStating(width, height, TiffRgb, false, qCompress(QByteArray(int(width * height * 3), char(128))).mid(4));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--middle")
        return writeMiddle(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && QByteArray(argv[1]) == "--damaged-profile")
        return writeDamagedProfile(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && QByteArray(argv[1]) == "--oriented")
        return writeOriented(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && QByteArray(argv[1]) == "--front-edges")
        return checkFrontEdges(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && QByteArray(argv[1]) == "--metadata-sources")
        return writeMetadataSources(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc >= 4 && QByteArray(argv[1]) == "--no-validation-warning-gained")
        return checkNoValidationWarningGained(QString::fromLocal8Bit(argv[2]), application.arguments().mid(3));
    if (argc >= 4 && QByteArray(argv[1]) == "--same-picture")
        return checkSamePicture(QString::fromLocal8Bit(argv[2]), application.arguments().mid(3));
    if (argc >= 4 && QByteArray(argv[1]) == "--orientation-tag")
        return checkOrientationTags(QByteArray(argv[2]).toInt(), application.arguments().mid(3));
    if (argc < 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool written = writeFile(folder.filePath("huge65536.tif"), tiffStating(65536, 65536))
                         && writeFile(folder.filePath("huge50000.jpg"), jpegStating(50000, 50000))
                         && writeFile(folder.filePath("over24m.jpg"), jpegStating(6001, 4000))
                         && writeFile(folder.filePath("cmyk.jpg"), jpegStating(64, 48, true))
                         && writeFile(folder.filePath("alpha.tif"), tiffStating(64, 48, TiffRgb, true))
                         && writeFile(folder.filePath("wide.tif"), wideTiff());
    return written ? 0 : 1;
}
