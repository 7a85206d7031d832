#pragma once

// The stream format of the exchange's value map, as both sides have always
// written it: a QMap<QString, QVariant> in QDataStream version 12, big
// endian, entries in descending key order, no header.

#include <QMap>
#include <QString>
#include <QVariant>

class QIODevice;

namespace ORVO_lmrv2 {

using ExchangeValues = QMap<QString, QVariant>;

// Only bool, int, long long, text, byte array and empty values occur; any
// other value type, a short stream or a read error gives false.
bool readExchangeValues(QIODevice& device, ExchangeValues& values);
bool writeExchangeValues(QIODevice& device, const ExchangeValues& values);

// Byte size of a picture of three samples per pixel; false when a dimension
// is not positive, the depth is not 8 or 16, or the size does not fit.
bool exchangePictureSize(qint64 width, qint64 height, qint64 depth, quint64& size);

// Whether the map describes a picture whose "pictureSize" agrees with its
// "width", "height" and "depth".
bool hasConsistentPicture(const ExchangeValues& values);

} // namespace ORVO_lmrv2
