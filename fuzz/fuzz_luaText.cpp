// The Lua text reader, which reads the parameter texts of state blobs and snapshots.

#include "FuzzTarget.h"

#include "Orvo/LuaSerializer.h"

LMRV_FUZZ_TARGET(luaText)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Orvo::LuaSerializer serializer(0);
    for (const char* name : {"initial", "result", "name"})
        serializer.Read(name, text);
}
