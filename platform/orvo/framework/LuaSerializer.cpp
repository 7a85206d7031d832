/*
 * Writes and reads single Lua assignments of the form name = value, rejecting any name that is not
 * a Lua identifier.
 */
#include "Orvo/LuaSerializer.h"

#include "lua/LuaTextReader.h"
#include "lua/LuaTextWriter.h"

namespace Orvo {

LuaSerializer::LuaSerializer(int) {}

bool LuaSerializer::Write(const std::string& name, const Value& value, std::string& output) const
{
    if (!isLuaIdentifier(name))
        return false;
    std::string assignment = name + " = ";
    // The assignment is built in its own string, so a value that cannot be written leaves output
    // unchanged.
    if (!writeLuaValue(value, assignment))
        return false;
    assignment += '\n';
    output += assignment;
    return true;
}

Value LuaSerializer::Read(const std::string& name, const std::string& input) const
{
    // A bad name gives an invalid Value without parsing input.
    if (!isLuaIdentifier(name))
        return Value();
    return readLuaAssignment(input, name);
}

} // namespace Orvo
