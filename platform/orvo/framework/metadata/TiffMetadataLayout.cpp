#include "metadata/TiffMetadataLayout.h"

#include "metadata/TiffNumbers.h"
#include "metadata/TiffStructure.h"

#include <algorithm>
#include <set>

namespace Orvo {

namespace {

constexpr std::size_t kHeaderBytes = 8;

constexpr std::uint16_t kSubImages = 330;
constexpr std::uint16_t kExifDirectory = 34665;
constexpr std::uint16_t kGpsDirectory = 34853;
constexpr std::uint16_t kInteroperabilityDirectory = 40965;
constexpr std::uint16_t kImageSourceData = 37724; // a layered TIFF's layers

// The metadata library follows no more than this many of the directories one entry leads to: a
// copy of the metadata holds no others (nor any value it does not read, TiffNumbers.h).
constexpr std::uint32_t kMostDirectoriesOfAnEntry = 9;

// Bytes of one value of a TIFF field type; the metadata library counts a type it does not know
// as one byte.
std::uint64_t typeSize(std::uint32_t type)
{
    return std::max<std::uint64_t>(tiffTypeSize(type), 1);
}

class LayoutWalk {
public:
    LayoutWalk(const TiffStructure& structure, bool littleEndian, TiffMetadataLayout& layout)
        : m_structure(structure), m_numbers(littleEndian), m_layout(layout)
    {
    }

    // Walks the directory at `offset` and those it leads to; `chained` directories lead on to the
    // next one. False when a read failed.
    bool walk(std::uint64_t offset, bool chained)
    {
        std::vector<std::pair<std::uint64_t, bool>> pending = {{offset, chained}};
        while (!pending.empty()) {
            const auto [at, followsChain] = pending.back();
            pending.pop_back();
            if (at == 0 || !m_visited.insert(at).second)
                continue;
            std::vector<std::pair<std::uint64_t, bool>> next;
            if (!walkDirectory(at, followsChain, next))
                return false;
            pending.insert(pending.end(), next.rbegin(), next.rend());
        }
        return true;
    }

private:
    void add(std::uint64_t first, std::uint64_t size)
    {
        if (first >= m_structure.size() || size == 0)
            return;
        m_layout.ranges.push_back({first, first + std::min(size, m_structure.size() - first)});
    }

    // Whether the structure holds all `size` bytes at `offset`.
    bool holds(std::uint64_t offset, std::uint64_t size) const
    {
        return offset < m_structure.size() && size <= m_structure.size() - offset;
    }

    // Reads what the structure holds of `count` bytes at `offset`; false when a read failed.
    // Nothing is allocated for bytes the structure does not hold.
    bool readUpTo(std::uint64_t offset, std::uint64_t count, std::vector<unsigned char>& bytes) const
    {
        const std::uint64_t held = offset < m_structure.size() ? std::min(count, m_structure.size() - offset) : 0;
        bytes.resize(std::size_t(held));
        const long long read = held > 0 ? m_structure.read(offset, bytes.size(), bytes.data()) : 0;
        if (read < 0)
            return false;
        bytes.resize(std::size_t(read));
        return true;
    }

    bool walkDirectory(std::uint64_t at, bool chained, std::vector<std::pair<std::uint64_t, bool>>& next)
    {
        std::vector<unsigned char> bytes;
        if (!readUpTo(at, 2, bytes))
            return false;
        if (bytes.size() < 2)
            return true;
        const std::uint32_t entries = m_numbers.read(bytes.data(), 2);
        if (entries > kLargestReadDirectory) {
            add(at, 2); // the library reads the count alone
            return true;
        }
        const std::size_t size = 2 + kTiffEntryBytes * entries + 4;
        add(at, size);
        if (!readUpTo(at, size, bytes))
            return false;
        const std::size_t whole = std::min<std::size_t>(entries, (bytes.size() - 2) / kTiffEntryBytes);
        for (std::size_t i = 0; i < whole; ++i) {
            if (!walkEntry(at + 2 + kTiffEntryBytes * i, bytes.data() + 2 + kTiffEntryBytes * i, next))
                return false;
        }
        if (chained && bytes.size() == size)
            next.emplace_back(m_numbers.read(bytes.data() + size - 4, 4), true);
        return true;
    }

    bool walkEntry(std::uint64_t at, const unsigned char* entry, std::vector<std::pair<std::uint64_t, bool>>& next)
    {
        const std::uint32_t tag = m_numbers.read(entry, 2);
        const std::uint32_t count = m_numbers.read(entry + 4, 4);
        if (tag == kImageSourceData) {
            m_layout.pictureDataCounts.push_back(at + 4);
            return true;
        }
        if (count > kLargestReadCount)
            return true;
        // At most 8 × kLargestReadCount: the size cannot overflow.
        const std::uint64_t size = typeSize(m_numbers.read(entry + 2, 2)) * count;
        const std::uint64_t valueAt = m_numbers.read(entry + 8, 4);
        const bool inEntry = size <= 4;
        // The library reads a value the structure does not hold whole as empty.
        if (!inEntry && !holds(valueAt, size))
            return true;
        if (!inEntry)
            add(valueAt, size);
        if (tag != kSubImages && tag != kExifDirectory && tag != kGpsDirectory && tag != kInteroperabilityDirectory)
            return true;
        // The value is the offsets of the directories, 4 bytes each.
        const std::uint64_t followed = std::min(count, kMostDirectoriesOfAnEntry);
        std::vector<unsigned char> offsets(entry + 8, entry + 12);
        if (!inEntry && !readUpTo(valueAt, 4 * followed, offsets))
            return false;
        for (std::size_t i = 0; i + 4 <= offsets.size() && i / 4 < followed; i += 4)
            next.emplace_back(m_numbers.read(offsets.data() + i, 4), false);
        return true;
    }

    const TiffStructure& m_structure;
    const TiffNumbers m_numbers;
    TiffMetadataLayout& m_layout;
    std::set<std::uint64_t> m_visited;
};

void joinRanges(std::vector<TiffMetadataLayout::Range>& ranges)
{
    std::sort(ranges.begin(), ranges.end(),
              [](const TiffMetadataLayout::Range& a, const TiffMetadataLayout::Range& b) { return a.first < b.first; });
    std::vector<TiffMetadataLayout::Range> joined;
    for (const TiffMetadataLayout::Range& range : ranges) {
        if (!joined.empty() && range.first <= joined.back().end)
            joined.back().end = std::max(joined.back().end, range.end);
        else
            joined.push_back(range);
    }
    ranges = std::move(joined);
}

} // namespace

bool readTiffMetadataLayout(const TiffStructure& structure, TiffMetadataLayout* layout)
{
    layout->ranges.clear();
    layout->pictureDataCounts.clear();
    unsigned char header[kHeaderBytes] = {};
    const long long read = structure.read(0, kHeaderBytes, header);
    if (read < 0)
        return false;
    layout->ranges.push_back({0, std::uint64_t(read)});
    const bool littleEndian = header[0] == 'I' && header[1] == 'I';
    const bool bigEndian = header[0] == 'M' && header[1] == 'M';
    const TiffNumbers numbers(littleEndian);
    if (read < static_cast<long long>(kHeaderBytes) || (!littleEndian && !bigEndian) || numbers.read(header + 2, 2) != 42)
        return true;
    LayoutWalk walk(structure, littleEndian, *layout);
    if (!walk.walk(numbers.read(header + 4, 4), true))
        return false;
    joinRanges(layout->ranges);
    return true;
}

} // namespace Orvo
