#include "variantMapStream/variantMapStream.h"

#include "interfaces/stateBlob.h"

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
    // The map comes back from the host, which keeps it for us: read as outside input.
    QMap<QString, QVariant> read;
    if (!readStateMap(stream, read)) {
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
