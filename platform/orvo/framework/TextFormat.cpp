/*
 * Formats reals and strings as Lua source text.
 */
#include "TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Orvo {
namespace text {

std::string formatReal(double value)
{
    // Lua has no literals for these values, so expressions that evaluate to them are written
    // instead.
    if (std::isnan(value))
        return "(0/0)";
    if (std::isinf(value))
        return value > 0 ? "(1/0)" : "(-1/0)";
    char buffer[64];
    // to_chars without a precision gives the shortest text that reads back exactly, and 64 bytes
    // hold any double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string textForm(buffer, result.ptr);
    // Integral values gain ".0": 3.0 first prints as "3" and becomes "3.0", while "1e+20" is left
    // alone.
    if (textForm.find_first_of(".eE") == std::string::npos)
        textForm += ".0";
    return textForm;
}

std::string quoted(const std::string& value)
{
    std::string out;
    out.reserve(value.size() + 2);
    out += '"';
    for (const char character : value) {
        const unsigned char byte = static_cast<unsigned char>(character);
        switch (character) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Other control bytes and DEL become decimal escapes, 0x01 as \001 and 0x7f as \127;
            // bytes from 0x80 up are copied unchanged.
            if (byte < 0x20 || byte == 0x7f) {
                char escape[5];
                std::snprintf(escape, sizeof escape, "\\%03u", static_cast<unsigned>(byte));
                out += escape;
            } else {
                out += character;
            }
        }
    }
    out += '"';
    return out;
}

} // namespace text
} // namespace Orvo
