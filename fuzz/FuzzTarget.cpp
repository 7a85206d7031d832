/*
 * Keeps the table of fuzz targets by name, which the static objects made by LMRV_FUZZ_TARGET fill
 * before main runs, and writes inputs to a file per process for readers that take a path.
 */
#include "FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include <unistd.h>

namespace {

std::map<std::string, FuzzFunction>& registry()
{
    // A function-local static is built on first use, so registrations from other files' static
    // initialisers find it ready whatever their order.
    static std::map<std::string, FuzzFunction> targets;
    return targets;
}

} // namespace

FuzzTarget::FuzzTarget(const char* name, FuzzFunction function)
{
    // A second target of the same name replaces the first.
    registry()[name] = function;
}

FuzzFunction FuzzTarget::find(const std::string& name)
{
    const auto found = registry().find(name);
    return found == registry().end() ? nullptr : found->second;
}

FuzzFunction FuzzTarget::only()
{
    return registry().size() == 1 ? registry().begin()->second : nullptr;
}

std::string fuzzInputPath(const char* suffix)
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/lmrv-fuzz-" + std::to_string(::getpid()) + suffix;
}

bool writeFuzzInput(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}
