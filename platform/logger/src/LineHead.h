#pragma once

// The head of a line of the log: "<UTC time> [<thread>] <level letter> ", as
// in "2026-12-15T20:26:17.042Z [00007f3a5c1fe640] E ". Made with system calls
// only, so that a crash handler writing the queued lines may make one too.

#include <cstddef>

namespace ORVO_lmrv2 {

class LineHead
{
public:
    static constexpr size_t kBytes = 46;

    // The time now, the calling thread and `level`.
    explicit LineHead(char level);

    const char* text() const { return m_text; }

private:
    char m_text[kBytes + 1];
};

} // namespace ORVO_lmrv2
