#include "metadata/JpegSegments.h"

#include "codec/FileReader.h"

#include <cstdint>
#include <cstring>

namespace Orvo {

namespace {

constexpr int kMarker = 0xFF;
constexpr int kStartOfImage = 0xD8;
constexpr int kStartOfScan = 0xDA;
constexpr int kEndOfImage = 0xD9;
constexpr int kFirstApplication = 0xE0;
constexpr int kLastApplication = 0xEF;
constexpr int kPastTheEnd = -1;
constexpr int kReadFailed = -2;

// Markers that stand alone, without a length: TEM, RST0 to RST7 and SOI.
bool standsAlone(int marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= kStartOfImage);
}

// The file read a window at a time, for walking its segments byte by byte.
class FileWindow {
public:
    explicit FileWindow(const FileReader& file) : m_file(file) {}

    // The byte at `offset`; kPastTheEnd past the end of the file, kReadFailed when a read failed.
    int byteAt(std::uint64_t offset)
    {
        if (offset < m_start || offset - m_start >= m_bytes.size()) {
            m_bytes.resize(kWindowBytes);
            const long long count = m_file.read(offset, m_bytes.size(), m_bytes.data());
            m_bytes.resize(count > 0 ? std::size_t(count) : 0);
            m_start = offset;
            if (count <= 0)
                return count < 0 ? kReadFailed : kPastTheEnd;
        }
        return m_bytes[std::size_t(offset - m_start)];
    }

private:
    static constexpr std::size_t kWindowBytes = 64 * 1024;
    const FileReader& m_file;
    std::uint64_t m_start = 0;
    std::vector<unsigned char> m_bytes;
};

} // namespace

bool JpegSegment::carries(const char* signature, bool withZero) const
{
    const std::size_t length = std::strlen(signature) + (withZero ? 1 : 0);
    return bytes.size() >= 4 + length && std::memcmp(bytes.data() + 4, signature, length) == 0;
}

std::vector<unsigned char> JpegSegment::payloadAfter(std::size_t skipped) const
{
    const std::size_t start = 4 + skipped;
    return start < bytes.size() ? std::vector<unsigned char>(bytes.begin() + std::ptrdiff_t(start), bytes.end())
                                : std::vector<unsigned char>();
}

bool readJpegSegments(const FileReader& file, std::vector<JpegSegment>* segments)
{
    FileWindow window(file);
    std::uint64_t at = 2; // past the start of image
    for (;;) {
        // Stray bytes before a marker and fill bytes within it are passed over.
        int byte = window.byteAt(at);
        while (byte >= 0 && byte != kMarker)
            byte = window.byteAt(++at);
        while (byte == kMarker)
            byte = window.byteAt(++at);
        if (byte < 0)
            return byte != kReadFailed;
        const int marker = byte;
        ++at;
        if (marker == kStartOfScan || marker == kEndOfImage)
            return true;
        if (standsAlone(marker))
            continue;
        const int high = window.byteAt(at);
        const int low = window.byteAt(at + 1);
        if (high == kReadFailed || low == kReadFailed)
            return false;
        const int length = high << 8 | low;
        if (high < 0 || low < 0 || length < 2)
            return true;
        if (marker >= kFirstApplication && marker <= kLastApplication) {
            JpegSegment segment;
            segment.marker = marker;
            segment.bytes.resize(2 + std::size_t(length));
            segment.bytes[0] = kMarker;
            segment.bytes[1] = static_cast<unsigned char>(marker);
            const long long count = file.read(at, std::size_t(length), segment.bytes.data() + 2);
            if (count < 0)
                return false;
            if (count < length)
                return true; // cut off by the end of the file
            segments->push_back(std::move(segment));
        }
        at += std::uint64_t(length);
    }
}

std::vector<unsigned char> jpegStreamOf(const std::vector<const JpegSegment*>& segments)
{
    std::vector<unsigned char> stream = {kMarker, kStartOfImage};
    for (const JpegSegment* segment : segments)
        stream.insert(stream.end(), segment->bytes.begin(), segment->bytes.end());
    stream.insert(stream.end(), {kMarker, kStartOfScan});
    return stream;
}

} // namespace Orvo
