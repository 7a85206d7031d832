#pragma once

#include "Orvo/Status.h"
#include "codec/DecodedPicture.h"

#include <string>

namespace Orvo {

class FileReader;
class Progress;

// Decodes the first picture of a TIFF file: 8- or 16-bit RGB or greyscale
// (white-is-zero greyscale is turned around), in strips or tiles,
// contiguous or planar, with any compression the TIFF library decodes
// (none, LZW, Deflate, PackBits, JPEG). CMYK files report their CMYK pixel
// format, other kinds an unsupported one; their pixels are refused.
bool decodeTiffFile(const FileReader& file, const DecodeRequest& request, DecodedPicture& picture,
                    StatusTemplate* status, Progress* progress);

// Whether the loader takes the file whole, without decoding its pixels: its header reads as a
// picture the loader opens, and its strips or tiles lie within the file and hold enough data
// for the size it states. A save checks its new file with it.
bool verifyTiffFile(const std::string& path, StatusTemplate* status);

} // namespace Orvo
