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

#include "pictureHeaders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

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
