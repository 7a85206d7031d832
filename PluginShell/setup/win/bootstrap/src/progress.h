#pragma once

// The console's stand-in for the progress dialog: the unpacking text, then the
// share of steps done, on the standard error so that the standard output
// keeps only what the bootstrap reports.

#include <cstdint>
#include <string>

namespace bootstrap {

class Progress
{
public:
    explicit Progress(const std::string& text);
    ~Progress();

    // The range is taken as a 16-bit number, as a progress bar takes it.
    void setRange(std::uint64_t steps);
    // Counts one step of the work; false when a cancel request stops it.
    bool step();

private:
    void show() const;

    unsigned m_range = 0;
    unsigned m_done = 0;
    bool m_terminal = false;
};

} // namespace bootstrap
