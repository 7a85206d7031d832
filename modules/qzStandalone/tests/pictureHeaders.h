#pragma once

// Picture files whose headers state what a test needs (sizes far beyond what
// may be decoded, colour models the program refuses) while the files stay a
// few hundred bytes: only the headers are ever read.

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QImage>

// A small real JPEG whose frame header then states another size and, with `cmyk`, four colour
// components (the scan that follows still codes three).
inline QByteArray jpegStating(quint16 width, quint16 height, bool cmyk = false)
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
    if (cmyk) {
        // A longer segment, four components, and the fourth: identifier 4, full sampling, table 0.
        bytes[frame + 3] = char(bytes[frame + 3] + 3);
        bytes[frame + 9] = 4;
        bytes.insert(frame + 10 + 3 * 3, QByteArray("\x04\x11\x00", 3));
    }
    return bytes;
}

// TIFF photometric interpretations the tests use.
enum TiffColourModel { TiffRgb = 2, TiffPalette = 3, TiffSeparated = 5 };

// The deflated strip of tiffStating: empty, unless a test needs pixels.
inline QByteArray emptyDeflatedStrip()
{
    return QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00", 16);
}

// A TIFF whose one directory describes a deflated 8-bit picture of that
// size: RGB (with a transparency channel when `alpha`), a palette picture,
// or CMYK. Its one strip holds `strip`.
inline QByteArray tiffStating(quint32 width, quint32 height, TiffColourModel model = TiffRgb, bool alpha = false,
                              const QByteArray& strip = emptyDeflatedStrip())
{
    const quint16 samples = model == TiffRgb ? (alpha ? 4 : 3) : model == TiffSeparated ? 4 : 1;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 directory = 8;
    const quint16 entries = model == TiffPalette || alpha ? 11 : 10;
    const quint32 bitsOffset = directory + 2 + entries * 12 + 4;
    const quint32 mapOffset = bitsOffset + 8;
    const quint32 stripOffset = mapOffset + (model == TiffPalette ? 3 * 256 * 2 : 0);
    out.writeRawData("II", 2);
    out << quint16(42) << directory << entries;
    auto entry = [&out](quint16 tag, quint16 type, quint32 count, quint32 value) {
        out << tag << type << count;
        if (type == 3 && count == 1)
            out << quint16(value) << quint16(0);
        else
            out << value;
    };
    entry(256, 4, 1, width);
    entry(257, 4, 1, height);
    if (samples == 1)
        entry(258, 3, 1, 8);
    else
        entry(258, 3, samples, bitsOffset);
    entry(259, 3, 1, 8); // deflate
    entry(262, 3, 1, model);
    entry(273, 4, 1, stripOffset);
    entry(277, 3, 1, samples);
    entry(278, 4, 1, height);
    entry(279, 4, 1, quint32(strip.size()));
    entry(284, 3, 1, 1); // contiguous
    if (model == TiffPalette)
        entry(320, 3, 3 * 256, mapOffset);
    if (alpha)
        entry(338, 3, 1, 2); // unassociated alpha
    out << quint32(0);
    for (int i = 0; i < 4; ++i)
        out << quint16(8);
    if (model == TiffPalette) {
        for (int i = 0; i < 3 * 256; ++i)
            out << quint16(i * 85);
    }
    out.writeRawData(strip.constData(), strip.size());
    return bytes;
}
