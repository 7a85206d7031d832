#pragma once

#include "Orvo/PixelData.h"

#include <cstdio>

#include <jpeglib.h>

namespace Orvo {

class FileReader;
class Progress;
class TaskRunner;

// Decodes a baseline JPEG file whose restart markers cut it into runs of whole MCU rows as tasks
// of `runner`, a share of the runs for each of its threads. Each task decodes its share as a JPEG
// file of its own,
// with one run more above and below, so that colour is upsampled across the cut exactly as in
// one decode, and keeps its share's rows: the pixels are those one decode gives.
//
// `header` is the file's header as read (jpeg_read_header), `pixels` the block of the picture's
// decoded size and colour. False when the file does not lend itself to it (not baseline, no
// restart markers at MCU-row boundaries, too few runs, a runner of one thread) or when any part
// of it reports anything at all, cancellation included: the caller then decodes the file in one
// run, which reports what there is to report.
bool decodeJpegRuns(const FileReader& file, const jpeg_decompress_struct& header, TaskRunner& runner,
                    PixelData& pixels, Progress* progress);

} // namespace Orvo
