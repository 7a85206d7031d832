#include "variantMapStream/variantMapStream.h"

#include <QDataStream>
#include <QIODevice>

void writeVariantMapToDevice(const QMap<QString, QVariant>& map, QIODevice* device)
{
    QDataStream stream(device);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << map;
}

bool readVariantMapFromDevice(QMap<QString, QVariant>& map, QIODevice* device)
{
    QDataStream stream(device);
    stream.setVersion(QDataStream::Qt_4_8);
    QMap<QString, QVariant> read;
    stream >> read;
    if (stream.status() != QDataStream::Ok) {
        map.clear();
        return false;
    }
    map = read;
    return true;
}

bool isVariantMapValid(const QMap<QString, QVariant>&)
{
    return true;
}
