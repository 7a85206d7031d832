#include "engineStateBlob.h"

#include "Orvo/LuaSerializer.h"
#include "utilsDll/logging.h"

#include <QDataStream>

EngineStateBlob EngineStateBlob::read(const QByteArray& bytes)
{
    EngineStateBlob blob;
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_8);
    stream >> blob.map >> blob.keystoningPoints;
    return blob;
}

QByteArray EngineStateBlob::write() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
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
