/*
 * Counts the bytes handed to a sink, then writes them through a descriptor, retrying short and
 * interrupted writes.
 */
#include "save/FileSink.h"

#include <cerrno>

#include <unistd.h>

namespace Orvo {

FileSink::~FileSink() = default;

bool FileSink::Put(const void* bytes, std::size_t size)
{
    // Counted first, so failed writes still show as missing bytes.
    m_handedOver += size;
    return Write(bytes, size);
}

bool DescriptorSink::Write(const void* bytes, std::size_t size)
{
    const auto* next = static_cast<const unsigned char*>(bytes);
    while (size > 0) {
        const ssize_t written = ::write(m_descriptor, next, size);
        if (written < 0 && errno == EINTR)
            continue;
        // Zero written would never progress.
        if (written <= 0)
            return false;
        next += written;
        size -= std::size_t(written);
    }
    return true;
}

} // namespace Orvo
