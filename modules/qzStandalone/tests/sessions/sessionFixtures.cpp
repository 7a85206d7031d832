// Writes into the folder given as argument the picture files whose headers
// state sizes the program must refuse before it decodes anything:
//   huge65536.tif  a TIFF of 65536 x 65536 (a 32-bit pixel count wraps to 0)
//   huge50000.jpg  a JPEG of 50000 x 50000 (a 32-bit pixel count turns negative)
//   over24m.jpg    a JPEG of 6001 x 4000, just over 24,000,000 pixels
// Only the headers are large: each file is a few hundred bytes.
// With "--middle <picture> <target>" it writes instead the middle of the
// picture (the half of its width and height about its centre) as a JPEG, the
// picture a crop to the middle should save.
// With "--damaged-profile <picture> <target>" it writes instead the JPEG
// picture with an sRGB profile one byte shorter than its header says, as a
// camera or an editor that cut it would leave it.

#include "pictureHeaders.h"

#include <QColorSpace>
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--middle")
        return writeMiddle(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && QByteArray(argv[1]) == "--damaged-profile")
        return writeDamagedProfile(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc < 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool written = writeFile(folder.filePath("huge65536.tif"), tiffStating(65536, 65536))
                         && writeFile(folder.filePath("huge50000.jpg"), jpegStating(50000, 50000))
                         && writeFile(folder.filePath("over24m.jpg"), jpegStating(6001, 4000));
    return written ? 0 : 1;
}
