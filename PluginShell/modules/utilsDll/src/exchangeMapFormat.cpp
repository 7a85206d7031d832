/*
 * Reads and writes the exchange value map in the QDataStream layout of a QMap of strings to
 * QVariants, coding six value types by hand. The stream is a count followed by entries; each entry
 * is a key string, a type number, a null flag and a payload. Writing runs from the last key to the
 * first. Reading inserts into a map, so the order of the stream's entries does not matter to it.
 * hasConsistentPicture checks a map's declared picture size against exchangePictureSize.
 */
#include "exchangeMapFormat.h"

#include <QDataStream>
#include <QIODevice>

#include <limits>

namespace {

// QVariant type numbers of the stream.
enum StreamType : quint32 {
    kTypeNone = 0,
    kTypeBool = 1,
    kTypeInt = 2,
    kTypeLongLong = 4,
    kTypeText = 10,
    kTypeBytes = 12,
};

// The null flag is read but not used. An unknown type number marks the stream corrupt, which ends
// the read in readExchangeValues.
QVariant readValue(QDataStream& in)
{
    quint32 type = 0;
    qint8 isNull = 0;
    in >> type >> isNull;
    switch (type) {
    // An empty value still carries an empty-string payload, which must be consumed so the next key
    // is read from the right place.
    case kTypeNone: {
        QString payload;
        in >> payload;
        return QVariant();
    }
    case kTypeBool: {
        bool value = false;
        in >> value;
        return value;
    }
    case kTypeInt: {
        qint32 value = 0;
        in >> value;
        return int(value);
    }
    case kTypeLongLong: {
        qint64 value = 0;
        in >> value;
        return qlonglong(value);
    }
    case kTypeText: {
        QString value;
        in >> value;
        return value;
    }
    case kTypeBytes: {
        QByteArray value;
        in >> value;
        return value;
    }
    default:
        in.setStatus(QDataStream::ReadCorruptData);
        return QVariant();
    }
}

// Any other type gives false with nothing written for the value, and writeExchangeValues then
// stops.
bool writeValue(QDataStream& out, const QVariant& value)
{
    const qint8 hasValue = 0;
    switch (value.userType()) {
    case QMetaType::UnknownType:
        // Only the empty value sets the null flag.
        out << quint32(kTypeNone) << qint8(1) << QString();
        return true;
    case QMetaType::Bool:
        out << quint32(kTypeBool) << hasValue << value.toBool();
        return true;
    case QMetaType::Int:
        out << quint32(kTypeInt) << hasValue << qint32(value.toInt());
        return true;
    case QMetaType::LongLong:
        out << quint32(kTypeLongLong) << hasValue << qint64(value.toLongLong());
        return true;
    case QMetaType::QString:
        out << quint32(kTypeText) << hasValue << value.toString();
        return true;
    case QMetaType::QByteArray:
        out << quint32(kTypeBytes) << hasValue << value.toByteArray();
        return true;
    default:
        return false;
    }
}

// Only Int and LongLong values count; a missing key gives an invalid QVariant and so false.
bool integerValue(const ORVO_lmrv2::ExchangeValues& values, const char* key, qint64& number)
{
    const QVariant value = values.value(key);
    if (value.userType() != QMetaType::Int && value.userType() != QMetaType::LongLong)
        return false;
    number = value.toLongLong();
    return true;
}

} // namespace

namespace ORVO_lmrv2 {

// The map passed in is replaced only on success and left untouched on any failure.
bool readExchangeValues(QIODevice& device, ExchangeValues& values)
{
    QDataStream in(&device);
    in.setVersion(QDataStream::Qt_4_8);
    quint32 count = 0;
    in >> count;
    // Each entry takes a key's length word and a value's type and null flag.
    if (quint64(count) * 9 > quint64(device.bytesAvailable()))
        return false;
    ExchangeValues read;
    // The loop stops at the first read error; an entry whose value failed is not inserted.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString key;
        in >> key;
        const QVariant value = readValue(in);
        if (in.status() == QDataStream::Ok)
            read.insert(key, value);
    }
    if (in.status() != QDataStream::Ok)
        return false;
    values.swap(read);
    return true;
}

bool writeExchangeValues(QIODevice& device, const ExchangeValues& values)
{
    QDataStream out(&device);
    out.setVersion(QDataStream::Qt_4_8);
    out << quint32(values.size());
    // Walking backwards from the end writes the keys in descending order.
    for (auto entry = values.constEnd(); entry != values.constBegin();) {
        --entry;
        out << entry.key();
        if (!writeValue(out, entry.value()))
            return false;
    }
    return out.status() == QDataStream::Ok;
}

// Depth is in bits per sample, so each pixel takes 3 or 6 bytes. For example, 100 x 50 at depth 16
// gives 5000 pixels and 30000 bytes.
bool exchangePictureSize(qint64 width, qint64 height, qint64 depth, quint64& size)
{
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() ||
        height > std::numeric_limits<int>::max())
        return false;
    if (depth != 8 && depth != 16)
        return false;
    qint64 pixels = 0;
    qint64 bytes = 0;
    // Overflow-checked multiplications make a size that cannot fit in 64 bits give false instead
    // of wrapping.
    if (__builtin_mul_overflow(width, height, &pixels) || __builtin_mul_overflow(pixels, 3 * depth / 8, &bytes))
        return false;
    size = quint64(bytes);
    return true;
}

// All four keys must hold integers, and the picture size must be non-negative before it is
// compared as unsigned.
bool hasConsistentPicture(const ExchangeValues& values)
{
    qint64 width = 0;
    qint64 height = 0;
    qint64 depth = 0;
    qint64 pictureSize = 0;
    quint64 expected = 0;
    return integerValue(values, "width", width) && integerValue(values, "height", height) &&
           integerValue(values, "depth", depth) && integerValue(values, "pictureSize", pictureSize) &&
           exchangePictureSize(width, height, depth, expected) && pictureSize >= 0 &&
           quint64(pictureSize) == expected;
}

} // namespace ORVO_lmrv2
