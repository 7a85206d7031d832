#pragma once

#include "Orvo/Dictionary.h"
#include "Orvo/FileFormat.h"

namespace Orvo {

class FileReader;
class Image;

// Gives the image the metadata of its file that the load options ask for, and the colour space of
// its pixels when they were decoded. A read of the file that fails shows in its reader.
void attachMetadata(Image& image, const FileReader& file, FileFormat format, const Dictionary& options,
                    bool pixelsDecoded);

} // namespace Orvo
