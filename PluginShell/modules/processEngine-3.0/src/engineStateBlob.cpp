/*
 * Reads and writes the engine's state blob as a Qt 4.8 data stream: the state map, then the
 * keystoning points. read returns an empty blob marked unreadable on any failure, so nothing
 * partial is restored, and write puts both parts in the same order. The Lua helpers turn stored
 * parameter texts into dictionaries and back.
 */
#include "engineStateBlob.h"

#include "Orvo/LuaSerializer.h"
#include "interfaces/stateBlob.h"
#include "utilsDll/logging.h"

#include <QDataStream>

namespace {

// Two doubles.
constexpr quint32 kPointBytes = 16;

bool readPoints(QDataStream& stream, QVector<QPointF>& points)
{
    quint32 count = 0;
    // A false return from readCount ends the read before any point is taken; it is handed the 16
    // bytes each point takes.
    if (!readCount(stream, kPointBytes, count))
        return false;
    points.reserve(int(count));
    for (quint32 i = 0; i < count; ++i) {
        QPointF point;
        stream >> point;
        points.append(point);
    }
    // A stream that ran short while reading points reports a non-Ok status here, so a truncated
    // list fails the whole blob.
    return stream.status() == QDataStream::Ok;
}

} // namespace

EngineStateBlob EngineStateBlob::read(const QByteArray& bytes)
{
    EngineStateBlob blob;
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_8);
    if (!readStateMap(stream, blob.map) || !readPoints(stream, blob.keystoningPoints)) {
        LOG_ERROR("A damaged engine state of " << bytes.size() << " bytes was not restored");
        return EngineStateBlob{QVariantMap(), QVector<QPointF>(), false};
    }
    return blob;
}

QByteArray EngineStateBlob::write() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    // The same stream version as in read, so QVector's count followed by each point's two doubles
    // is what readPoints takes back.
    stream << map << keystoningPoints;
    return bytes;
}

bool EngineStateBlob::hasAll(std::initializer_list<const char*> keys) const
{
    for (const char* key : keys) {
        if (!map.contains(key))
            return false;
    }
    return true;
}

Orvo::Dictionary EngineStateBlob::dictionary(const char* key) const
{
    Orvo::Dictionary dictionary;
    const bool found = readLuaDictionary(map.value(key).toString(), key, &dictionary);
    ASSERT_X(found, "unreadable parameter text in an engine state");
    return dictionary;
}

void appendLuaDictionary(std::string& output, const char* name, const Orvo::Dictionary& dictionary)
{
    Orvo::LuaSerializer(0).Write(name, Orvo::Value(dictionary), output);
}

bool readLuaDictionary(const QString& text, const char* name, Orvo::Dictionary* dictionary)
{
    const Orvo::Value value = Orvo::LuaSerializer(0).Read(name, text.toUtf8().constData());
    if (!value.IsValid())
        return false;
    *dictionary = value.AsDictionary();
    return true;
}
