#include "metadata/TiffMetadataLayout.h"

#include "metadata/TiffNumbers.h"
#include "metadata/TiffStructure.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace Orvo {

namespace {

constexpr std::uint16_t kSubImages = 330;
constexpr std::uint16_t kGpsDirectory = 34853;
constexpr std::uint16_t kInteroperabilityDirectory = 40965;
constexpr std::uint16_t kImageSourceData = 37724; // a layered TIFF's layers

// The metadata library follows no more than this many of the directories one entry leads to: a
// copy of the metadata holds no others (nor any value it does not read, TiffNumbers.h).
constexpr std::uint32_t kMostDirectoriesOfAnEntry = 9;
// The most directories a walk visits: well above the few dozen a real file has (its pages, their
// sub-images, EXIF, GPS and interoperability directories), and few enough that a walk of as many
// of the largest directories the metadata library reads, each of whose 256 entries leads to 9
// more, takes a few hundredths of a second and a few megabytes.
constexpr std::size_t kMostDirectoriesWalked = 256;
// A directory the library reads, whole: its count, its entries, the offset of the next one.
constexpr std::size_t kLargestDirectoryBytes = 2 + kTiffEntryBytes * kLargestReadDirectory + 4;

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

    // Walks the directory at `offset` and those it leads to, nearest first, each once and no more
    // than kMostDirectoriesWalked of them; `chained` directories lead on to the next one. False
    // when a read failed.
    bool walk(std::uint64_t offset, bool chained)
    {
        enqueue(offset, chained);
        for (std::size_t i = 0; i < m_queue.size(); ++i) {
            const auto [at, followsChain] = m_queue[i];
            if (!walkDirectory(at, followsChain))
                return false;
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

    // Queues the directory at `offset` unless it was queued before, or the walk has queued all it
    // visits.
    void enqueue(std::uint64_t offset, bool chained)
    {
        if (offset != 0 && m_queued.size() < kMostDirectoriesWalked && m_queued.insert(offset).second)
            m_queue.emplace_back(offset, chained);
    }

    bool walkDirectory(std::uint64_t at, bool chained)
    {
        std::vector<unsigned char> bytes;
        if (!readUpTo(at, kLargestDirectoryBytes, bytes))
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
        bytes.resize(std::min(size, bytes.size()));
        const std::size_t whole = std::min<std::size_t>(entries, (bytes.size() - 2) / kTiffEntryBytes);
        for (std::size_t i = 0; i < whole; ++i) {
            if (!walkEntry(at + 2 + kTiffEntryBytes * i, bytes.data() + 2 + kTiffEntryBytes * i))
                return false;
        }
        if (chained && bytes.size() == size)
            enqueue(m_numbers.read(bytes.data() + size - 4, 4), true);
        return true;
    }

    bool walkEntry(std::uint64_t at, const unsigned char* entry)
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
        if (tag != kSubImages && tag != kExifDirectoryTag && tag != kGpsDirectory && tag != kInteroperabilityDirectory)
            return true;
        // The value is the offsets of the directories, 4 bytes each.
        const std::uint64_t followed = std::min(count, kMostDirectoriesOfAnEntry);
        unsigned char offsets[4 * kMostDirectoriesOfAnEntry];
        std::memcpy(offsets, entry + 8, 4);
        const long long held = inEntry ? 4 : m_structure.read(valueAt, std::size_t(4 * followed), offsets);
        if (held < 0)
            return false;
        for (std::uint64_t i = 0; i + 4 <= std::uint64_t(held) && i / 4 < followed; i += 4)
            enqueue(m_numbers.read(offsets + i, 4), false);
        return true;
    }

    const TiffStructure& m_structure;
    const TiffNumbers m_numbers;
    TiffMetadataLayout& m_layout;
    // The directories to walk, in the order they were found, and their offsets.
    std::vector<std::pair<std::uint64_t, bool>> m_queue;
    std::set<std::uint64_t> m_queued;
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
    unsigned char header[kTiffHeaderBytes] = {};
    const long long read = structure.read(0, kTiffHeaderBytes, header);
    if (read < 0)
        return false;
    layout->ranges.push_back({0, std::uint64_t(read)});
    const bool littleEndian = header[0] == 'I' && header[1] == 'I';
    const bool bigEndian = header[0] == 'M' && header[1] == 'M';
    const TiffNumbers numbers(littleEndian);
    if (read < static_cast<long long>(kTiffHeaderBytes) || (!littleEndian && !bigEndian) ||
        numbers.read(header + 2, 2) != 42)
        return true;
    LayoutWalk walk(structure, littleEndian, *layout);
    if (!walk.walk(numbers.read(header + 4, 4), true))
        return false;
    joinRanges(layout->ranges);
    return true;
}

} // namespace Orvo
