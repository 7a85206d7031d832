#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

// The one envelope of every state blob: a single QMap<QString,QVariant>
// written by QDataStream with the stream version of Qt 4.8 (big-endian),
// nothing before or after it. Keys are object ids or the writer's own names.

using StateMap = QMap<QString, QVariant>;

QByteArray writeStateBlob(const StateMap& state);

// An empty, truncated or foreign blob reads as an empty map.
StateMap readStateBlob(const QByteArray& blob);
