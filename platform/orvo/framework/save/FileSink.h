#pragma once

#include "Orvo/Export.h"

#include <cstddef>
#include <cstdint>

namespace Orvo {

// Where a save writes the bytes of the file that replaces its target. The saver counts what it
// hands over and, before the file replaces anything, checks that the file holds all of it, so a
// sink that loses bytes without saying so is caught as surely as one that fails.
class ORVO_FRAMEWORK_API FileSink {
public:
    virtual ~FileSink();

    // Appends the bytes; false when they were not all written.
    bool Put(const void* bytes, std::size_t size);
    // Bytes handed to Put so far, written or not.
    std::uint64_t HandedOver() const { return m_handedOver; }

protected:
    virtual bool Write(const void* bytes, std::size_t size) = 0;

private:
    std::uint64_t m_handedOver = 0;
};

// Writes to an open file descriptor from its current position, until every byte is written or
// the system refuses (a full disk).
class ORVO_FRAMEWORK_API DescriptorSink : public FileSink {
public:
    explicit DescriptorSink(int descriptor) : m_descriptor(descriptor) {}

protected:
    bool Write(const void* bytes, std::size_t size) override;

private:
    int m_descriptor;
};

} // namespace Orvo
