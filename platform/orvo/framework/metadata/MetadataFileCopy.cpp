/*
 * Copies a picture file into anonymous private memory as large as the file, so the metadata
 * library can read it as one block while every byte comes through the file's reader. Non-TIFF
 * files are copied whole. For TIFF, the layout read from the file's directories names the ranges
 * to copy, and the rest stays as untouched zero pages.
 */
#include "metadata/MetadataFileCopy.h"

#include "codec/FileReader.h"
#include "metadata/TiffMetadataLayout.h"
#include "metadata/TiffStructure.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>

namespace Orvo {

namespace {

// Bytes a single read takes at most.
constexpr std::uint64_t kReadBytes = std::uint64_t(16) << 20;

bool copyRange(const FileReader& file, std::uint64_t first, std::uint64_t end, unsigned char* bytes)
{
    for (std::uint64_t at = first; at < end; at += kReadBytes) {
        const std::size_t count = std::size_t(std::min(kReadBytes, end - at));
        // Bytes land at the same offset they have in the file, so the block keeps the file's
        // addressing; each read takes at most 16 MiB.
        if (!file.readExactly(at, count, bytes + at))
            return false;
    }
    return true;
}

} // namespace

MetadataFileCopy::~MetadataFileCopy()
{
    if (m_bytes)
        ::munmap(m_bytes, m_size);
}

bool MetadataFileCopy::copy(const FileReader& file, FileFormat format)
{
    if (file.size() == 0 || file.size() > SIZE_MAX)
        return false;
    TiffMetadataLayout layout;
    if (format == kFileFormatTIFF && !readTiffMetadataLayout(TiffFileStructure(file), &layout))
        return false;
    // Anonymous memory: pages never written are never backed.
    void* memory = ::mmap(nullptr, std::size_t(file.size()), PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    // The mapping is stored before any read, so the destructor unmaps it even when a later read
    // fails.
    m_bytes = static_cast<unsigned char*>(memory);
    m_size = std::size_t(file.size());
    if (format != kFileFormatTIFF)
        return copyRange(file, 0, file.size(), m_bytes);
    for (const TiffMetadataLayout::Range& range : layout.ranges) {
        if (!copyRange(file, range.first, range.end, m_bytes))
            return false;
    }
    for (const std::uint64_t count : layout.pictureDataCounts) {
        // Each listed position gets four zero bytes, but only when all four lie inside the block.
        if (count + 4 <= m_size)
            std::memset(m_bytes + count, 0, 4);
    }
    return true;
}

} // namespace Orvo
