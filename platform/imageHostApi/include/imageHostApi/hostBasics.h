#pragma once

// What every call between the image host and a plug-in module shares:
// result codes, four-character type identifiers, host-owned memory handles
// and the basic suite through which a module acquires every other suite.

#include <cstdint>

namespace imageHost {

// 0 is success; hosts and plug-ins report failures as negative numbers or
// as four-character codes.
using ErrorCode = int32_t;

// Four-character codes ('OrAF') and the identifiers the host gives to
// string identifiers at run time share one type.
using TypeId = uint32_t;

constexpr TypeId fourCharCode(const char (&code)[5])
{
    return (TypeId(uint8_t(code[0])) << 24) | (TypeId(uint8_t(code[1])) << 16) | (TypeId(uint8_t(code[2])) << 8) |
           TypeId(uint8_t(code[3]));
}

constexpr ErrorCode kNoError = 0;
constexpr ErrorCode kIoError = -36;
constexpr ErrorCode kControlError = -17;
constexpr ErrorCode kUserCanceledError = -128;
// A handle that is empty or cannot be locked.
constexpr ErrorCode kNullHandleError = -30900;
// A plug-in's own failure, and a failure inside an automation entry call.
constexpr ErrorCode kFilterBadParameters = ErrorCode(fourCharCode("fbar"));
constexpr ErrorCode kParameterError = ErrorCode(fourCharCode("Parm"));

// 16.16 fixed-point number; 1.0 is 0x10000.
using Fixed = int32_t;
constexpr Fixed kFixedOne = 0x10000;

// A block of host memory that the host allocates, sizes and frees.
struct HostHandleData;
using HostHandle = HostHandleData*;

// A text owned by the host (plug-in names, history step names).
struct HostStringData;
using HostString = HostStringData*;

// The host's reference to one loaded plug-in module.
struct PluginReferenceData;
using PluginReference = PluginReferenceData*;

// Acquires suites by name and version; every acquired suite is released
// with the same name and version before the entry call returns.
struct BasicSuite
{
    ErrorCode (*acquireSuite)(const char* name, int32_t version, const void** suite);
    ErrorCode (*releaseSuite)(const char* name, int32_t version);
    // True when both texts are equal (caller and selector names).
    bool (*isEqual)(const char* first, const char* second);
};

} // namespace imageHost
