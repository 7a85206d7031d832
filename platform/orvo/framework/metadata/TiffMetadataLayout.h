#pragma once

#include <cstdint>
#include <vector>

namespace Orvo {

class TiffStructure;

// Where a classic TIFF structure (a TIFF file, or a JPEG file's EXIF data) keeps its metadata: the
// header, every directory the metadata library reads (the chain from the first one, and the EXIF,
// GPS, interoperability and sub-image directories they lead to; the nearest 256, however many a
// file holds) and the values of their entries.
// Picture data (strips, tiles, and the layers a layered TIFF keeps in its image source data) and
// bytes no directory leads to are not part of it, so what it takes to read the metadata grows
// with the metadata alone.
struct TiffMetadataLayout {
    struct Range {
        std::uint64_t first; // first byte
        std::uint64_t end;   // byte past the last
    };
    // In file order, joined where they touch or overlap.
    std::vector<Range> ranges;
    // Where the counts of the entries that lead to picture data lie (4 bytes each): a copy of the
    // metadata sets them to zero, so that the library reads those entries as empty.
    std::vector<std::uint64_t> pictureDataCounts;
};

// The layout of `structure`; only its header when it is no classic TIFF structure. False when a
// read of its file failed.
bool readTiffMetadataLayout(const TiffStructure& structure, TiffMetadataLayout* layout);

} // namespace Orvo
