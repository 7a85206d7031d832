#pragma once

#include "Orvo/PixelData.h"

#include <QMetaType>

#include <memory>

// A block of rendered or wrapped pixels shared between threads; the last
// holder gives it back to the framework.
using PixelDataPtr = std::shared_ptr<Orvo::PixelData>;

// Takes over a block made by the framework (null gives an empty pointer).
inline PixelDataPtr makePixelDataPtr(Orvo::PixelData* block)
{
    if (!block)
        return PixelDataPtr();
    return PixelDataPtr(block, &Orvo::PixelData::Destroy);
}

Q_DECLARE_METATYPE(PixelDataPtr)
