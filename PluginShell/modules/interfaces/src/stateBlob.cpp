#include "interfaces/stateBlob.h"

#include <QDataStream>

QByteArray writeStateBlob(const StateMap& state)
{
    QByteArray blob;
    QDataStream stream(&blob, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << state;
    return blob;
}

StateMap readStateBlob(const QByteArray& blob)
{
    StateMap state;
    QDataStream stream(blob);
    stream.setVersion(QDataStream::Qt_4_8);
    stream >> state;
    if (stream.status() != QDataStream::Ok)
        return StateMap();
    return state;
}
