#pragma once

#include "codec/FileReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Orvo {

// The bytes of a TIFF structure, read as asked: a TIFF file, or the EXIF data of a JPEG file's
// segment. Offsets count from its header.
class TiffStructure {
public:
    virtual ~TiffStructure() = default;
    virtual std::uint64_t size() const = 0;
    // Reads what the structure holds of the `count` bytes at `offset` and says how many bytes that
    // is; -1 when a read of its file failed.
    virtual long long read(std::uint64_t offset, std::size_t count, void* buffer) const = 0;
};

// A file that is a TIFF structure from its first byte, read through its reader.
class TiffFileStructure final : public TiffStructure {
public:
    explicit TiffFileStructure(const FileReader& file) : m_file(file) {}
    std::uint64_t size() const override { return m_file.size(); }
    long long read(std::uint64_t offset, std::size_t count, void* buffer) const override
    {
        return m_file.read(offset, count, buffer);
    }

private:
    const FileReader& m_file;
};

// A TIFF structure in memory, which outlives the reading.
class TiffBytesStructure final : public TiffStructure {
public:
    TiffBytesStructure(const unsigned char* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}
    std::uint64_t size() const override { return m_size; }
    long long read(std::uint64_t offset, std::size_t count, void* buffer) const override
    {
        const std::size_t held = offset < m_size ? std::min<std::uint64_t>(count, m_size - offset) : 0;
        if (held > 0)
            std::memcpy(buffer, m_bytes + offset, held);
        return static_cast<long long>(held);
    }

private:
    const unsigned char* m_bytes;
    std::size_t m_size;
};

} // namespace Orvo
