/*
 * Builds and checks a byte sequence where each byte depends on its position, so a shifted or
 * shortened copy fails the check.
 */
#pragma once

// Picture bytes that tell a misplaced or truncated copy from a correct one.

#include <QtGlobal>

#include <vector>

// For example, index 0 gives 3 and index 1 gives 10. Every value stays below 251.
inline uchar exchangePatternByte(qint64 index)
{
    return uchar((index * 7 + 3) % 251);
}

inline void fillExchangePattern(uchar* bytes, qint64 size)
{
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = exchangePatternByte(i);
}

inline std::vector<uchar> exchangePattern(qint64 size)
{
    std::vector<uchar> bytes(static_cast<size_t>(size));
    fillExchangePattern(bytes.data(), size);
    return bytes;
}

inline bool patternMatches(const uchar* bytes, qint64 size)
{
    for (qint64 i = 0; i < size; ++i) {
        if (bytes[i] != exchangePatternByte(i))
            return false;
    }
    return true;
}
