#include "metadata/MetadataFileCopy.h"

#include "codec/FileReader.h"
#include "codec/TiffHandle.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace Orvo {

namespace {

using Range = std::pair<std::uint64_t, std::uint64_t>; // first byte, byte past the last

// Bytes a single read takes at most.
constexpr std::uint64_t kReadBytes = std::uint64_t(16) << 20;

// Where the picture data of a TIFF's first directory lie, in file order and joined where they
// touch; none when the library does not read the file as a TIFF.
std::vector<Range> pictureDataOf(const FileReader& file)
{
    std::vector<Range> ranges;
    TiffHandle handle(file);
    if (!handle)
        return ranges;
    TIFF* tiff = handle.get();
    const std::uint32_t pieces = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    for (std::uint32_t piece = 0; piece < pieces; ++piece) {
        const std::uint64_t offset = TIFFGetStrileOffset(tiff, piece);
        const std::uint64_t count = TIFFGetStrileByteCount(tiff, piece);
        if (offset < file.size() && count > 0)
            ranges.emplace_back(offset, offset + std::min(count, file.size() - offset));
    }
    std::sort(ranges.begin(), ranges.end());
    std::vector<Range> joined;
    for (const Range& range : ranges) {
        if (!joined.empty() && range.first <= joined.back().second)
            joined.back().second = std::max(joined.back().second, range.second);
        else
            joined.push_back(range);
    }
    return joined;
}

bool copyRange(const FileReader& file, std::uint64_t first, std::uint64_t end, unsigned char* bytes)
{
    for (std::uint64_t at = first; at < end; at += kReadBytes) {
        const std::size_t count = std::size_t(std::min(kReadBytes, end - at));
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
    // Anonymous memory: pages never written are never backed.
    void* memory = ::mmap(nullptr, std::size_t(file.size()), PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    m_bytes = static_cast<unsigned char*>(memory);
    m_size = std::size_t(file.size());
    std::uint64_t at = 0;
    const std::vector<Range> skipped = format == kFileFormatTIFF ? pictureDataOf(file) : std::vector<Range>();
    for (const Range& range : skipped) {
        if (!copyRange(file, at, range.first, m_bytes))
            return false;
        at = range.second;
    }
    return copyRange(file, at, file.size(), m_bytes);
}

} // namespace Orvo
