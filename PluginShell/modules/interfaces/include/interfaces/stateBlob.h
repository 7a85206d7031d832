#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

class QDataStream;

// The one envelope of every state blob: a single QMap<QString,QVariant>
// written by QDataStream with the stream version of Qt 4.8 (big-endian),
// nothing before or after it. Keys are object ids or the writer's own names.

using StateMap = QMap<QString, QVariant>;

QByteArray writeStateBlob(const StateMap& state);

// An empty, truncated, foreign or damaged blob reads as an empty map (and
// a damaged one is logged): nothing of it is restored.
StateMap readStateBlob(const QByteArray& blob);

// Blobs come back from undo steps, snapshots and the recorded settings of a
// host, which another program keeps: they are read as outside input. Reads a
// map as the blobs hold it, taking only the value types the program writes
// (texts and lists of texts, byte arrays, numbers, booleans, dates and times,
// points, sizes, lines and rectangles, and lists and maps of these: values
// of a few bytes each) and no count larger than the
// bytes left could hold. Anything else marks the stream corrupt; false then,
// and the map is not to be used.
bool readStateMap(QDataStream& stream, StateMap& map);

// A count of items of at least `itemBytes` bytes each; false (the stream
// marked corrupt) when the bytes left cannot hold that many.
bool readCount(QDataStream& stream, quint32 itemBytes, quint32& count);
