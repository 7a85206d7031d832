#pragma once

#include "Orvo/Dictionary.h"

#include <QByteArray>
#include <QPointF>
#include <QVariantMap>
#include <QVector>

// The engine's state blob: a map of Lua texts and numbers, then the
// keystoning points, in a data stream of the Qt 4.8 layout.
struct EngineStateBlob
{
    QVariantMap map;
    QVector<QPointF> keystoningPoints;
    // False for a blob that did not read whole: the map and the points are
    // then empty, and nothing of the blob is to be restored.
    bool readable = true;

    // Reads a blob as outside input (see readStateMap); a damaged one is logged.
    static EngineStateBlob read(const QByteArray& bytes);
    QByteArray write() const;

    bool hasAll(std::initializer_list<const char*> keys) const;
    // The dictionary that the text stored under `key` assigns to that same
    // name; empty (and reported) when the text yields none.
    Orvo::Dictionary dictionary(const char* key) const;
};

// Lua text of one dictionary under a name, appended to `output`.
void appendLuaDictionary(std::string& output, const char* name, const Orvo::Dictionary& dictionary);
// The dictionary assigned to `name` in a Lua text; false when there is none.
bool readLuaDictionary(const QString& text, const char* name, Orvo::Dictionary* dictionary);
