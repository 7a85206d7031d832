#pragma once

// A QMap<QString, QVariant> to and from a device in the data stream format
// of Qt 4.8, big-endian, with nothing before or after it: the window state
// that travels with the Photoshop filter's recorded settings. The caller
// opens and closes the device.

#include <QMap>
#include <QString>
#include <QVariant>

class QIODevice;

void writeVariantMapToDevice(const QMap<QString, QVariant>& map, QIODevice* device);
// Damaged or truncated bytes give an empty map and false, never half a map.
bool readVariantMapFromDevice(QMap<QString, QVariant>& map, QIODevice* device);
// Every map that reads whole is accepted.
bool isVariantMapValid(const QMap<QString, QVariant>& map);
