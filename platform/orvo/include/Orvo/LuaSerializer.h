#pragma once

#include "Orvo/Dictionary.h"

#include <string>

namespace Orvo {

// Writes values as Lua-table text ("name = {...}") and reads them back.
// Every value type comes back exactly as written: integers stay integers,
// flags stay flags, reals keep every bit, arrays and dictionaries nest.
class ORVO_FRAMEWORK_API LuaSerializer {
public:
    // `options`: 0, the only form there is.
    explicit LuaSerializer(int options = 0);

    // Appends one assignment of `value` to `name` (a Lua identifier) to
    // `output`. False, and `output` unchanged, for an invalid value or name.
    bool Write(const std::string& name, const Value& value, std::string& output) const;

    // The value last assigned to `name` in `input`; an invalid value when
    // the name is not assigned or the text is not well formed.
    Value Read(const std::string& name, const std::string& input) const;
};

} // namespace Orvo
