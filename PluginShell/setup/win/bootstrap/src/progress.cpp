#include "progress.h"

#include "cancellation.h"

#include <cstdio>
#include <unistd.h>

namespace bootstrap {

Progress::Progress(const std::string& text)
    : m_terminal(::isatty(STDERR_FILENO) == 1)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

Progress::~Progress()
{
    if (m_terminal && m_range)
        std::fputc('\n', stderr);
}

void Progress::setRange(std::uint64_t steps)
{
    m_range = static_cast<std::uint16_t>(steps);
    m_done = 0;
    show();
}

bool Progress::step()
{
    if (m_done < m_range)
        ++m_done;
    show();
    return !cancelRequested();
}

// Redrawn in place on a terminal only: a log of it would be noise.
void Progress::show() const
{
    if (!m_terminal || !m_range)
        return;
    std::fprintf(stderr, "\r%3u%%", m_done * 100 / m_range);
    std::fflush(stderr);
}

} // namespace bootstrap
