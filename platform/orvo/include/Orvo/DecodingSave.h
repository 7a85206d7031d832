#pragma once

#include "Orvo/Dictionary.h"
#include "Orvo/Export.h"
#include "Orvo/FileFormat.h"
#include "Orvo/Status.h"

#include <string>

namespace Orvo {

class ColorSpace;
class Exif;
class PictureDecode;
class Progress;
class Target;

// As SaveTargetOutput (OutputSave.h), for a target of the picture that `decode` is decoding: each
// band of the output is rendered as soon as the rows of the picture it samples are decoded, so the
// render and the encode run while the picture decodes. The file is saved only once the whole
// picture has decoded; a decode that fails fails the save, which leaves the target as it was. For
// a cancel to reach a band waiting for rows, the decode is given the same progress
// (PictureDecode::Start).
ORVO_ENGINE_API bool SaveTargetOutputWhileDecoding(Target& target, PictureDecode& decode, int sampleType,
                                                   const Exif& exif, const ColorSpace* colorSpace,
                                                   const std::string& path, FileFormat format,
                                                   const Dictionary& options, StatusTemplate* status,
                                                   Progress* progress = nullptr);

} // namespace Orvo
