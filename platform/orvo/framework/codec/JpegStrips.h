#pragma once

#include "codec/JpegRows.h"

namespace Orvo {

class FileSink;

// How a picture is cut into strips that are encoded at once on several threads: each strip is
// one restart interval of whole MCU rows, so a decoder starts each afresh and the strips' own
// encodings, joined by restart markers, are the file a single run with that interval writes.
struct JpegStripLayout {
    int rowsPerStrip = 0;
    unsigned restartInterval = 0; // MCUs; 0 when the picture is one strip
    int count = 0;
};

JpegStripLayout jpegStripLayout(const JpegRun& run);

// Encodes the strips on up to `threads` threads and writes the file into `sink` in order, each
// strip's rows released once its bytes are in the sink. False, with the status filled, when a
// strip fails, the rows stop coming or the sink refuses bytes; the rows then hear that no more
// are read.
bool encodeJpegStrips(const JpegRun& run, const JpegStripLayout& layout, int threads, FileSink& sink,
                      StatusTemplate* status);

} // namespace Orvo
