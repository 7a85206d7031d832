#pragma once

#include "Orvo/FileFormat.h"

#include <cstddef>

namespace Orvo {

class FileReader;

// A picture file whose metadata the metadata library reads as one block of memory (TIFF and the
// raw formats built like it), copied into memory of our own through the file's reader: a failed
// read is a failed copy, never a fault of a mapped file. A TIFF's picture data (the strips or tiles
// of its first directory) are not copied: the metadata do not lie there, and they are most of the
// file. Their place reads as zeros and takes no memory.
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
