#pragma once

#include "Orvo/Value.h"

#include <string>

namespace Orvo {

// Reads Lua-table text as LuaTextWriter writes it: a sequence of
// assignments "name = value". Gives the value last assigned to `name`, or
// an invalid value when there is none or the text is not well formed
// anywhere. Nesting deeper than 64 levels counts as not well formed.
Value readLuaAssignment(const std::string& text, const std::string& name);

} // namespace Orvo
