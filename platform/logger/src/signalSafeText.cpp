/*
 * Appends characters to a fixed buffer, keeping a terminating zero after them, so text is built
 * without allocating. Numbers are formatted digit by digit, dates by arithmetic on day counts, and
 * writeTo hands the result to write().
 */
#include "signalSafeText.h"

#include <cerrno>
#include <unistd.h>

namespace ORVO_lmrv2 {

namespace {

struct CivilDate
{
    long long year;
    unsigned month;
    unsigned day;
};

// Days since 1970-01-01 to a proleptic Gregorian date (the calendar of the
// C library's gmtime), counted in 400-year eras so that no table is needed.
CivilDate civilFromDays(long long days)
{
    // Traced for days 0: days 719468, era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306,
    // shiftedMonth 10, day 1, month 1, year 369 + 1600 + 1, giving 1970-01-01.
    days += 719468;
    // Subtracting 146096 first makes the division round down for negative days, keeping dayOfEra
    // in 0..146096.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153; // March is 0
    const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February close a March-based year, so they count toward the next.
    const long long year = static_cast<long long>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

} // namespace

SignalSafeText& SignalSafeText::character(char c)
{
    // Characters past kCapacity are dropped, so an overlong text is cut, not overflowed.
    if (m_size < kCapacity) {
        m_buffer[m_size++] = c;
        m_buffer[m_size] = '\0';
    }
    return *this;
}

SignalSafeText& SignalSafeText::text(const char* part)
{
    if (!part)
        return *this;
    while (*part)
        character(*part++);
    return *this;
}

SignalSafeText& SignalSafeText::decimal(long long value)
{
    if (value < 0) {
        character('-');
        // Through unsigned arithmetic, so the smallest value has a magnitude too.
        return paddedDecimal(0ULL - static_cast<unsigned long long>(value), 1);
    }
    return paddedDecimal(static_cast<unsigned long long>(value), 1);
}

SignalSafeText& SignalSafeText::paddedDecimal(unsigned long long value, int digits)
{
    char reversed[24];
    int count = 0;
    // Digits come out lowest first; the do-while gives 0 its one digit.
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    // Zeros pad up to `digits`, capped by the buffer: 7 with digits 3 gives 007.
    while (count < digits && count < static_cast<int>(sizeof reversed))
        reversed[count++] = '0';
    while (count)
        character(reversed[--count]);
    return *this;
}

SignalSafeText& SignalSafeText::hex(unsigned long long value, int digits)
{
    return text("0x").hexDigits(value, digits);
}

SignalSafeText& SignalSafeText::hexDigits(unsigned long long value, int digits)
{
    static const char kDigits[] = "0123456789abcdef";
    // Writes the `digits` lowest hex digits, highest first: 0x1f3 with 2 gives f3, with 4 gives
    // 01f3.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        character(kDigits[(value >> shift) & 0xF]);
    return *this;
}

SignalSafeText& SignalSafeText::utcTimestamp(std::time_t seconds, int milliseconds)
{
    constexpr long long kSecondsPerDay = 86400;
    long long days = seconds / kSecondsPerDay;
    long long secondOfDay = seconds % kSecondsPerDay;
    // Division truncates toward zero, so times before 1970 borrow a day: -1 gives day -1 at second
    // 86399, 23:59:59.
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --days;
    }
    const CivilDate date = civilFromDays(days);
    decimal(date.year).character('-').paddedDecimal(date.month, 2).character('-').paddedDecimal(date.day, 2);
    character('T').paddedDecimal(static_cast<unsigned long long>(secondOfDay / 3600), 2);
    character(':').paddedDecimal(static_cast<unsigned long long>(secondOfDay / 60 % 60), 2);
    character(':').paddedDecimal(static_cast<unsigned long long>(secondOfDay % 60), 2);
    return character('.').paddedDecimal(static_cast<unsigned long long>(milliseconds), 3).character('Z');
}

bool SignalSafeText::writeTo(int descriptor) const
{
    std::size_t written = 0;
    // Goes on after short writes and EINTR; false on an error or a write of zero bytes.
    while (written < m_size) {
        const ssize_t result = ::write(descriptor, m_buffer + written, m_size - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return false;
        written += static_cast<std::size_t>(result);
    }
    return true;
}

} // namespace ORVO_lmrv2
