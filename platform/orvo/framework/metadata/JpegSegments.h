#pragma once

#include <vector>

namespace Orvo {

class FileReader;

// An application segment (APP0 to APP15) of a JPEG file, whole: marker, length and payload.
struct JpegSegment {
    int marker = 0;
    std::vector<unsigned char> bytes;

    // Whether the payload starts with `signature` (its terminating zero included when asked).
    bool carries(const char* signature, bool withZero) const;
    // The payload past the signature's `skipped` bytes.
    std::vector<unsigned char> payloadAfter(std::size_t skipped) const;
};

// The application segments of a JPEG file before its first scan, in file order; the search stops
// at the first scan, at the end of the image, or where the segments stop making sense (what was
// found is kept). False when a read of the file failed.
bool readJpegSegments(const FileReader& file, std::vector<JpegSegment>* segments);

// A JPEG stream of nothing but these segments, for the metadata library to read them on their own.
std::vector<unsigned char> jpegStreamOf(const std::vector<const JpegSegment*>& segments);

} // namespace Orvo
