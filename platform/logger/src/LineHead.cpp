/*
 * Builds a line's head from the realtime clock, a hash of the calling thread's id, and the level
 * letter.
 */
#include "LineHead.h"

#include <functional>
#include <thread>

#include <time.h>

namespace ORVO_lmrv2 {

SignalSafeText lineHead(char level)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const size_t thread = std::hash<std::thread::id>()(std::this_thread::get_id());
    const char letter[] = {level, '\0'};
    SignalSafeText head;
    // Nanoseconds truncate to milliseconds: 42,999,999 gives 42.
    head.utcTimestamp(now.tv_sec, static_cast<int>(now.tv_nsec / 1000000));
    head.text(" [").hexDigits(thread, 16).text("] ").text(letter).text(" ");
    return head;
}

} // namespace ORVO_lmrv2
