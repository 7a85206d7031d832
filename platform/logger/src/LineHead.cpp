#include "LineHead.h"

#include <functional>
#include <thread>

#include <time.h>

namespace ORVO_lmrv2 {

namespace {

// Writes `value` as exactly `digits` digits in `base`, the last at `end` - 1.
void putDigits(char* end, unsigned long long value, int digits, unsigned base = 10)
{
    for (; digits > 0; --digits) {
        *--end = "0123456789abcdef"[value % base];
        value /= base;
    }
}

struct CivilDate
{
    long long year;
    unsigned month;
    unsigned day;
};

// The Gregorian date `days` after 1970-01-01.
CivilDate civilFromDays(long long days)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    return {static_cast<long long>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

} // namespace

LineHead::LineHead(char level)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    constexpr long long kSecondsPerDay = 86400;
    const long long secondOfDay = now.tv_sec % kSecondsPerDay;
    const CivilDate date = civilFromDays(now.tv_sec / kSecondsPerDay);
    const size_t thread = std::hash<std::thread::id>()(std::this_thread::get_id());

    char* const text = m_text;
    const char shape[] = "YYYY-MM-DDThh:mm:ss.mmmZ [0123456789abcdef] L ";
    static_assert(sizeof shape == kBytes + 1, "the head's shape is its size");
    for (size_t at = 0; at < sizeof shape; ++at)
        text[at] = shape[at];
    putDigits(text + 4, static_cast<unsigned long long>(date.year), 4);
    putDigits(text + 7, date.month, 2);
    putDigits(text + 10, date.day, 2);
    putDigits(text + 13, static_cast<unsigned long long>(secondOfDay / 3600), 2);
    putDigits(text + 16, static_cast<unsigned long long>(secondOfDay / 60 % 60), 2);
    putDigits(text + 19, static_cast<unsigned long long>(secondOfDay % 60), 2);
    putDigits(text + 23, static_cast<unsigned long long>(now.tv_nsec / 1000000), 3);
    putDigits(text + 42, thread, 16, 16);
    text[44] = level;
}

} // namespace ORVO_lmrv2
