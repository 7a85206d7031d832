/*
 * Writes a map of named states as a Qt 4.8 data stream and reads it back with its own reader, not
 * Qt's variant operator, so only the value types listed in readValue are accepted. readStateBlob
 * calls readStateMap, which enters readMap at depth 0. readMap and readList call readValue for
 * each item, and readValue goes back into them one level deeper for nested lists and maps.
 * readCount checks each count against the bytes left before any item is read. A rejected value
 * sets the stream to ReadCorruptData, which callers test after each step, and any failure yields
 * an empty map, never a partial one.
 */
#include "interfaces/stateBlob.h"

#include "utilsDll/logging.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

namespace {

// Lists and maps nest no deeper in anything the program writes.
constexpr int kMaximumDepth = 16;
// The type number and null flag that start every value.
constexpr quint32 kValueHeaderBytes = 5;
// A text's length word.
constexpr quint32 kTextHeaderBytes = 4;
// The type number a float has in streams of Qt 4's versions (Qt 5 numbers it 38).
constexpr quint32 kQt4FloatType = 135;

// Sets ReadCorruptData so that every caller testing the status sees the failure, and returns false
// so a reader can return the call directly.
bool markCorrupt(QDataStream& stream)
{
    stream.setStatus(QDataStream::ReadCorruptData);
    return false;
}

// Texts and byte arrays: Qt reads them in blocks of a megabyte at most, so a
// length beyond the bytes left ends in a short read, not a large allocation.
template <typename Value>
bool readSized(QDataStream& stream, Value& value)
{
    stream >> value;
    // The status decides success, since the value alone cannot show that the read ran past the
    // end.
    return stream.status() == QDataStream::Ok;
}

// Reads a fixed-size value with Qt's own operator and wraps it in the variant even when the read
// fails; the status tells the caller whether to use it.
template <typename Value>
bool readPlain(QDataStream& stream, QVariant& value)
{
    // Value-initialised so the variable starts from a defined zero before the operator runs.
    Value read{};
    stream >> read;
    value = QVariant::fromValue(read);
    return stream.status() == QDataStream::Ok;
}

// Declared ahead because readList and readMap call readValue, and readValue calls them back for
// nested containers.
bool readValue(QDataStream& stream, QVariant& value, int depth);

// The depth was already raised by readValue. Each value needs at least its 5-byte header, so
// readCount rejects, for example, a count of 10 with 40 bytes left, since ten values need at least
// 50.
bool readList(QDataStream& stream, QVariantList& list, int depth)
{
    quint32 count = 0;
    if (!readCount(stream, kValueHeaderBytes, count))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        QVariant item;
        if (!readValue(stream, item, depth))
            return false;
        list.append(item);
    }
    return true;
}

// Texts cannot nest, so no depth is passed. Each text needs at least its 4-byte length word before
// readCount lets the loop start.
bool readTexts(QDataStream& stream, QStringList& texts)
{
    quint32 count = 0;
    if (!readCount(stream, kTextHeaderBytes, count))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        QString text;
        if (!readSized(stream, text))
            return false;
        texts.append(text);
    }
    return true;
}

// Each entry needs at least a key length word plus a value header, 9 bytes, so a map claiming 3
// entries with 20 bytes left fails because 27 > 20. A key that repeats keeps the last value read,
// since insert replaces.
bool readMap(QDataStream& stream, QVariantMap& map, int depth)
{
    quint32 count = 0;
    if (!readCount(stream, kTextHeaderBytes + kValueHeaderBytes, count))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        QVariant value;
        if (!readSized(stream, key) || !readValue(stream, value, depth))
            return false;
        map.insert(key, value);
    }
    return true;
}

// Reads the type number and the null flag, then dispatches on the type. Each accepted case must
// consume exactly the bytes Qt wrote for that type, or every later value is misread.
bool readValue(QDataStream& stream, QVariant& value, int depth)
{
    // readStateMap starts at depth 0 and only lists and maps add one, so the read fails at a value
    // inside the seventeenth nested container. This bounds the recursion whatever the blob claims.
    if (depth > kMaximumDepth)
        return markCorrupt(stream);
    quint32 type = 0;
    qint8 isNull = 0;
    stream >> type >> isNull;
    switch (type) {
    case QMetaType::UnknownType: {
        // No value: Qt writes an empty text after it.
        QString nothing;
        value = QVariant();
        return readSized(stream, nothing);
    }
    case QMetaType::Bool:
        return readPlain<bool>(stream, value);
    case QMetaType::Int:
        return readPlain<qint32>(stream, value);
    case QMetaType::UInt:
        return readPlain<quint32>(stream, value);
    case QMetaType::LongLong:
        return readPlain<qint64>(stream, value);
    case QMetaType::ULongLong:
        return readPlain<quint64>(stream, value);
    case QMetaType::Double:
        return readPlain<double>(stream, value);
    case kQt4FloatType:
        return readPlain<float>(stream, value);
    case QMetaType::QDate:
        return readPlain<QDate>(stream, value);
    case QMetaType::QTime:
        return readPlain<QTime>(stream, value);
    case QMetaType::QDateTime:
        return readPlain<QDateTime>(stream, value);
    case QMetaType::QSize:
        return readPlain<QSize>(stream, value);
    case QMetaType::QSizeF:
        return readPlain<QSizeF>(stream, value);
    case QMetaType::QLine:
        return readPlain<QLine>(stream, value);
    case QMetaType::QLineF:
        return readPlain<QLineF>(stream, value);
    case QMetaType::QPoint:
        return readPlain<QPoint>(stream, value);
    case QMetaType::QPointF:
        return readPlain<QPointF>(stream, value);
    case QMetaType::QRect:
        return readPlain<QRect>(stream, value);
    case QMetaType::QRectF:
        return readPlain<QRectF>(stream, value);
    case QMetaType::QString: {
        QString text;
        if (!readSized(stream, text))
            return false;
        value = text;
        return true;
    }
    case QMetaType::QByteArray: {
        QByteArray bytes;
        if (!readSized(stream, bytes))
            return false;
        value = bytes;
        return true;
    }
    case QMetaType::QStringList: {
        QStringList texts;
        if (!readTexts(stream, texts))
            return false;
        value = texts;
        return true;
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        // Only lists and maps raise the depth, because only they lead back into readValue.
        if (!readList(stream, list, depth + 1))
            return false;
        value = list;
        return true;
    }
    case QMetaType::QVariantMap: {
        QVariantMap map;
        if (!readMap(stream, map, depth + 1))
            return false;
        value = map;
        return true;
    }
    default:
        // Pictures, fonts, user types, ...: nothing the program writes, and
        // some cost far more to decode than the blob is long.
        return markCorrupt(stream);
    }
}

} // namespace

// Rejects a count when count times the least size of one item exceeds the bytes the device still
// holds. The product is taken in 64 bits so it cannot wrap: 0x7fffffff entries at 9 bytes each
// claim about 19 GB against a few bytes left, and the stream is marked corrupt before any
// container grows. A count that cannot be read fails on the status alone.
bool readCount(QDataStream& stream, quint32 itemBytes, quint32& count)
{
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (quint64(count) * itemBytes > quint64(stream.device()->bytesAvailable()))
        return markCorrupt(stream);
    return true;
}

// Reads into a local map and swaps it in only when both the result and the status are good, so
// `map` keeps its old contents on any failure.
bool readStateMap(QDataStream& stream, StateMap& map)
{
    StateMap read;
    if (!readMap(stream, read, 0) || stream.status() != QDataStream::Ok)
        return false;
    map.swap(read);
    return true;
}

// Uses Qt's own map operator at stream version 4.8, the version readStateBlob assumes; changing
// one without the other makes stored blobs unreadable.
QByteArray writeStateBlob(const StateMap& state)
{
    QByteArray blob;
    QDataStream stream(&blob, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << state;
    return blob;
}

// An empty blob fails at its first count and also reads as an empty map, but it is not logged,
// since it carries no state rather than a damaged one.
StateMap readStateBlob(const QByteArray& blob)
{
    QDataStream stream(blob);
    stream.setVersion(QDataStream::Qt_4_8);
    StateMap state;
    if (!readStateMap(stream, state)) {
        if (!blob.isEmpty())
            LOG_ERROR("A damaged state of " << blob.size() << " bytes was not restored");
        return StateMap();
    }
    return state;
}
