#include "Orvo/LuaSerializer.h"

#include "NotAvailable.h"

namespace Orvo {

LuaSerializer::LuaSerializer(int options) : m_options(options) {}

bool LuaSerializer::Write(const std::string&, const Value&, std::string&) const
{
    reportNotAvailable(nullptr, "LuaSerializer::Write");
    return false;
}

Value LuaSerializer::Read(const std::string&, const std::string&) const
{
    return Value();
}

} // namespace Orvo
