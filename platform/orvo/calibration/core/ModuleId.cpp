/*
 * Parses and formats calibration module ids. parseModuleId splits an id into number, lower-cased
 * text part, version and optional body row. formatModuleId writes these parts back in one
 * canonical spelling, and normalizeModuleId chains the two. The digit limits keep every parsed
 * number within its field: nine digits fit an unsigned, twelve fit a long long.
 */
#include "ModuleId.h"

#include <cctype>
#include <cstdio>

namespace Orvo {
namespace Calibration {

namespace {

constexpr size_t kMaxNumberDigits = 9;
constexpr size_t kMaxTextLetters = 16;
constexpr size_t kMaxVersionDigits = 6;
constexpr size_t kMaxRowDigits = 12;

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Reads 1..maxDigits digits at pos.
bool readNumber(const std::string& id, size_t& pos, size_t maxDigits, unsigned long long& value)
{
    const size_t start = pos;
    value = 0;
    while (pos < id.size() && isDigit(id[pos]) && pos - start < maxDigits)
        value = value * 10 + static_cast<unsigned>(id[pos++] - '0');
    // Fails when no digit is read, or when a digit still follows after maxDigits have been read.
    // With a maximum of 9, ten digits are refused rather than cut short.
    return pos > start && (pos == id.size() || !isDigit(id[pos]));
}

} // namespace

bool parseModuleId(const std::string& id, ModuleIdParts& parts)
{
    size_t pos = 0;
    if (id.empty() || (id[0] != 'C' && id[0] != 'c'))
        return false;
    ++pos;

    unsigned long long number = 0;
    if (!readNumber(id, pos, kMaxNumberDigits, number))
        return false;

    std::string text;
    // The text part may be empty. A seventeenth letter stops the loop at a letter rather than at
    // '_', so the id is refused.
    while (pos < id.size() && isLetter(id[pos]) && text.size() < kMaxTextLetters)
        text += static_cast<char>(std::tolower(static_cast<unsigned char>(id[pos++])));
    if (pos >= id.size() || id[pos] != '_')
        return false;
    ++pos;

    unsigned long long version = 0;
    if (!readNumber(id, pos, kMaxVersionDigits, version))
        return false;

    long long bodyRow = -1;
    if (pos < id.size()) {
        unsigned long long row = 0;
        // After the version only "@" plus digits up to the end is accepted. Any other trailing
        // character refuses the id.
        if (id[pos] != '@' || !readNumber(id, ++pos, kMaxRowDigits, row) || pos != id.size())
            return false;
        bodyRow = static_cast<long long>(row);
    }

    parts.number = static_cast<unsigned>(number);
    parts.text = text;
    parts.version = static_cast<unsigned>(version);
    parts.bodyRow = bodyRow;
    return true;
}

std::string formatModuleId(const ModuleIdParts& parts)
{
    char version[16];
    // The version is padded to at least three digits: 7 becomes "007", while 1234 stays "1234".
    std::snprintf(version, sizeof version, "%03u", parts.version);
    std::string id = "C" + std::to_string(parts.number) + parts.text + "_" + version;
    if (parts.bodyRow >= 0)
        id += "@" + std::to_string(parts.bodyRow);
    return id;
}

std::string normalizeModuleId(const std::string& id)
{
    ModuleIdParts parts;
    return parseModuleId(id, parts) ? formatModuleId(parts) : std::string();
}

} // namespace Calibration
} // namespace Orvo
