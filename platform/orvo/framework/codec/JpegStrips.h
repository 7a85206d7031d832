#pragma once

#include "codec/JpegRows.h"

namespace Orvo {

class FileSink;
class TaskRunner;

// How a picture is cut into strips that are encoded at once on several threads: each strip is
// one restart interval of whole MCU rows, so a decoder starts each afresh and the strips' own
// encodings, joined by restart markers, are the file a single run with that interval writes.
struct JpegStripLayout {
    int rowsPerStrip = 0;
    unsigned restartInterval = 0; // MCUs; 0 when the picture is one strip
    int count = 0;
};

JpegStripLayout jpegStripLayout(const JpegRun& run);

// Encodes the strips as tasks of `runner` and writes the file into `sink` in order, each strip's
// rows released once its bytes are in the sink: the strips whose rows are there to read at once
// are encoded together, then written. False, with the status filled, when a strip fails, the rows
// stop coming or the sink refuses bytes.
bool encodeJpegStrips(const JpegRun& run, const JpegStripLayout& layout, TaskRunner& runner, FileSink& sink,
                      StatusTemplate* status);

} // namespace Orvo
