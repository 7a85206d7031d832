#pragma once

#include "Orvo/Status.h"
#include "codec/DecodedPicture.h"

namespace Orvo {

class FileReader;
class Progress;

// Decodes a JPEG file: 8-bit greyscale (one channel) or colour (RGB);
// CMYK files report their CMYK pixel format but their pixels are refused.
// Truncated files, damaged picture data, files too short for the size they
// state, oversized pictures and runaway progressive scans fail with the
// status filled; harmless oddities are logged and tolerated. A whole
// picture whose restart markers allow it is decoded on several threads
// (JpegRunDecoder.h), to the same pixels. A read of the file that fails
// ends the decode (kStatusReadError).
bool decodeJpegFile(const FileReader& file, const DecodeRequest& request, DecodedPicture& picture,
                    StatusTemplate* status, Progress* progress);

} // namespace Orvo
