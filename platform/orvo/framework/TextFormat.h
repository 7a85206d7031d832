#pragma once

#include <string>

namespace Orvo {
namespace text {

// A real as the shortest text that reads back to the same bits, always
// recognisable as a real: it carries a decimal point or an exponent, and
// infinities and NaN are the Lua expressions (1/0), (-1/0) and (0/0).
std::string formatReal(double value);

// A text as a double-quoted Lua string literal. Bytes outside printable
// ASCII (apart from UTF-8 sequences, kept as they are) are written as
// three-digit decimal escapes.
std::string quoted(const std::string& value);

} // namespace text
} // namespace Orvo
