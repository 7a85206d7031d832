// Writes into the folder given as argument the picture files whose headers
// state sizes the program must refuse before it decodes anything:
//   huge65536.tif  a TIFF of 65536 x 65536 (a 32-bit pixel count wraps to 0)
//   huge50000.jpg  a JPEG of 50000 x 50000 (a 32-bit pixel count turns negative)
//   over24m.jpg    a JPEG of 6001 x 4000, just over 24,000,000 pixels
// Only the headers are large: each file is a few hundred bytes.

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A small real JPEG whose frame header then states another size.
QByteArray jpegStating(quint16 width, quint16 height)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    const int frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0)
        return QByteArray();
    // Marker, length, precision, then height and width, big-endian.
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xFF);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xFF);
    return bytes;
}

// A TIFF whose one directory describes a deflated RGB picture of that size.
QByteArray tiffStating(quint32 width, quint32 height)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 directory = 8;
    const quint16 entries = 10;
    const quint32 bitsOffset = directory + 2 + entries * 12 + 4;
    const quint32 stripOffset = bitsOffset + 6;
    out.writeRawData("II", 2);
    out << quint16(42) << directory << entries;
    auto entry = [&out](quint16 tag, quint16 type, quint32 count, quint32 value) {
        out << tag << type << count;
        if (type == 3 && count == 1)
            out << quint16(value) << quint16(0);
        else
            out << value;
    };
    entry(256, 4, 1, width);        // image width
    entry(257, 4, 1, height);       // image length
    entry(258, 3, 3, bitsOffset);   // bits per sample: 8, 8, 8
    entry(259, 3, 1, 8);            // deflate
    entry(262, 3, 1, 2);            // RGB
    entry(273, 4, 1, stripOffset);  // strip offsets
    entry(277, 3, 1, 3);            // samples per pixel
    entry(278, 4, 1, height);       // rows per strip
    entry(279, 4, 1, 16);           // strip byte counts
    entry(284, 3, 1, 1);            // contiguous
    out << quint32(0);
    out << quint16(8) << quint16(8) << quint16(8);
    out.writeRawData("\x78\x9c\x03\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00", 16);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2)
        return 2;
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const bool written = writeFile(folder.filePath("huge65536.tif"), tiffStating(65536, 65536))
                         && writeFile(folder.filePath("huge50000.jpg"), jpegStating(50000, 50000))
                         && writeFile(folder.filePath("over24m.jpg"), jpegStating(6001, 4000));
    return written ? 0 : 1;
}
