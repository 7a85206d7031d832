#pragma once

#include "Orvo/Dictionary.h"
#include "Orvo/Export.h"
#include "Orvo/FileFormat.h"
#include "Orvo/Status.h"

#include <functional>
#include <memory>
#include <string>

namespace Orvo {

class ColorSpace;
class Exif;
class FileSink;
class Image;
class PixelRows;

// Makes the sink a save writes the file that replaces its target through, for the file's open
// descriptor.
using SinkMaker = std::function<std::unique_ptr<FileSink>(int descriptor)>;

// What Image::Save does, with the bytes of the new file going through sinks that `sinkFor`
// makes. The new file is checked before it replaces the target: it must hold every byte handed
// to its sink, and a TIFF file must read back through our own loader with all its strips.
ORVO_FRAMEWORK_API bool saveImageFile(const Image& image, const std::string& path, FileFormat format,
                                      const Dictionary& options, StatusTemplate* status, const SinkMaker& sinkFor);
// What SavePixelRows does, with the bytes going through sinks that `sinkFor` makes.
ORVO_FRAMEWORK_API bool savePixelRowsFile(PixelRows& rows, const Exif& exif, const ColorSpace* colorSpace,
                                          const std::string& path, FileFormat format, const Dictionary& options,
                                          StatusTemplate* status, const SinkMaker& sinkFor);

} // namespace Orvo
