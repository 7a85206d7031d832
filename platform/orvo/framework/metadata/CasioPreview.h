#pragma once

#include <cstddef>

namespace Orvo {

// Makes the preview start (0x0004) of a Casio maker note of the second kind ("QVC") lead to the
// note's preview (0x2000) in `tiff`, a TIFF structure the metadata library wrote (a JPEG file's
// EXIF data, or a TIFF file). The library writes the preview wherever it puts the maker note,
// while the start is a number to it, kept as it was read: readers that follow the start and the
// length then find the preview again. Structures without such a note stay as they are.
void placeCasioPreviewStart(unsigned char* tiff, std::size_t size);

} // namespace Orvo
