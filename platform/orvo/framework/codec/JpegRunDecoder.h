#pragma once

#include "Orvo/PixelData.h"

#include <cstdio>

#include <jpeglib.h>

namespace Orvo {

class FileReader;
class Progress;

// Decodes a baseline JPEG file whose restart markers cut it into runs of whole MCU rows on
// several threads at once. Each thread decodes its share of the runs as a JPEG file of its own,
// with one run more above and below, so that colour is upsampled across the cut exactly as in
// one decode, and keeps its share's rows: the pixels are those one decode gives.
//
// `header` is the file's header as read (jpeg_read_header), `pixels` the block of the picture's
// decoded size and colour. False when the file does not lend itself to it (not baseline, no
// restart markers at MCU-row boundaries, too few runs) or when any part of it reports anything
// at all, cancellation included: the caller then decodes the file in one run, which reports
// what there is to report.
bool decodeJpegRuns(const FileReader& file, const jpeg_decompress_struct& header, int threads, PixelData& pixels,
                    Progress* progress);

} // namespace Orvo
