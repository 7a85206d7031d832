#pragma once

#include "Orvo/FileFormat.h"

#include <cstddef>

namespace Orvo {

class FileReader;

// A picture file whose metadata the metadata library reads as one block of memory (TIFF and the
// raw formats built like it), copied into memory of our own through the file's reader: a failed
// read is a failed copy, never a fault of a mapped file. Of a TIFF file only what holds its
// metadata is read and copied (TiffMetadataLayout.h): its picture data, its other pages' data and
// whatever else no directory leads to are most of the file, and their place reads as zeros and
// takes no memory. Other files are copied whole.
class MetadataFileCopy {
public:
    MetadataFileCopy() = default;
    ~MetadataFileCopy();
    MetadataFileCopy(const MetadataFileCopy&) = delete;
    MetadataFileCopy& operator=(const MetadataFileCopy&) = delete;

    // False when the file is empty, or a read of it failed.
    bool copy(const FileReader& file, FileFormat format);

    const unsigned char* bytes() const { return m_bytes; }
    std::size_t size() const { return m_size; }

private:
    unsigned char* m_bytes = nullptr;
    std::size_t m_size = 0;
};

} // namespace Orvo
