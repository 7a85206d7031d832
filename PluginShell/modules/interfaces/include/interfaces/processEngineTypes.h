#pragma once

#include "Orvo/Dictionary.h"
#include "Orvo/FileFormat.h"

#include <QMetaType>

// The engine's types as they appear in signal and slot signatures.
namespace OrvoNS = Orvo;

namespace RotationDirections {
// A number of quarter turns clockwise.
enum RotationDirectionsEnum
{
    NoRotation = 0,
    QuarterTurnRight = 1,
    HalfTurn = 2,
    QuarterTurnLeft = 3
};
} // namespace RotationDirections

namespace SaveFailures {
// Why a file save wrote nothing.
enum SaveFailure
{
    None = 0,
    NotWritten,             // the file could not be written (permissions, a full disk, ...)
    PictureTooLargeForJpeg, // a side longer than a JPEG file can state
    ProfileTooLargeForJpeg  // a colour profile larger than a JPEG file can carry
};
} // namespace SaveFailures

Q_DECLARE_METATYPE(Orvo::Dictionary)
Q_DECLARE_METATYPE(Orvo::ValueArray)
Q_DECLARE_METATYPE(RotationDirections::RotationDirectionsEnum)
