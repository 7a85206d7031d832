#pragma once

#include "standalone/orvoImageProxy.h"
#include "standalone/pixelDataPtr.h"

namespace ORVO_lmrv2 {
class PluginDataStructure;
}

// The host application's picture in and out of the exchange record: its
// pixels become the program's picture, and the corrected pixels go back into
// the record's output picture.
namespace PSHelper {

// The record's input picture as an opened picture with the host's metadata;
// empty when the record's picture cannot be taken.
OrvoImagePtr createBufferImage(ORVO_lmrv2::PluginDataStructure& record);

// Copies the rendered pixels into the record's output picture; false when
// nothing was written.
bool copyToOutputBuffer(const PixelDataPtr& pixels, ORVO_lmrv2::PluginDataStructure& record);

} // namespace PSHelper
