#pragma once

// Text for code that runs inside a signal handler: built in a fixed buffer,
// without allocating, locking or touching the C library's formatting, and
// written out with plain system calls.

#include <cstddef>
#include <ctime>

namespace ORVO_lmrv2 {

class SignalSafeText
{
public:
    // What does not fit is dropped; a line is cut rather than lost.
    SignalSafeText& text(const char* part);
    SignalSafeText& decimal(long long value);
    // Zero-padded to at least `digits` digits.
    SignalSafeText& paddedDecimal(unsigned long long value, int digits);
    // Exactly `digits` hexadecimal digits, with "0x" before them or without.
    SignalSafeText& hex(unsigned long long value, int digits = 16);
    SignalSafeText& hexDigits(unsigned long long value, int digits);
    // "2024-02-29T13:05:09.042Z", the form of the log's time stamps.
    SignalSafeText& utcTimestamp(std::time_t seconds, int milliseconds);

    // Always terminated by a zero byte.
    const char* c_str() const { return m_buffer; }
    std::size_t size() const { return m_size; }

    // Writes all of it, going on after partial writes and interruptions.
    bool writeTo(int descriptor) const;

private:
    SignalSafeText& character(char c);

    static constexpr std::size_t kCapacity = 1024;
    char m_buffer[kCapacity + 1] = {};
    std::size_t m_size = 0;
};

} // namespace ORVO_lmrv2
