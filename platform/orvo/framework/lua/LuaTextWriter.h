#pragma once

#include "Orvo/Value.h"

#include <string>

namespace Orvo {

// A value as Lua-table text: flags true/false, integers in decimal, reals in
// their shortest exact form with a decimal point or exponent, texts quoted,
// arrays as { a, b }, dictionaries as { ["key"] = value }. An empty array is
// written {--[[array]]} so that it reads back as an array, not a dictionary.
// False for a value (or nested value) that is invalid.
bool writeLuaValue(const Value& value, std::string& out);

bool isLuaIdentifier(const std::string& name);

} // namespace Orvo
