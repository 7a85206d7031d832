#pragma once

// The host-owned objects behind the interface's opaque types.

#include "simulatedHost.h"

#include <string>
#include <vector>

namespace imageHost {

struct HostHandleData
{
    std::vector<char> bytes;
    bool locked = false;
    // A descriptor in its stored form (a filter event's parameters).
    simulatedHost::DescriptorContents storedDescriptor;
};

struct ActionDescriptorData
{
    simulatedHost::DescriptorContents contents;
};

struct ActionReferenceData
{
    simulatedHost::ObjectReference reference;
};

struct HostStringData
{
    std::string text;
};

struct PluginReferenceData
{
    simulatedHost::Host::Module* module = nullptr;
};

struct DocumentFileSpec
{
    std::string path;
};

} // namespace imageHost

namespace simulatedHost {

struct Host::Module
{
    std::string path;
    void* library = nullptr;
    const imageHost::PluginProperties* properties = nullptr;
    void* entryPoint = nullptr;
    imageHost::PluginReferenceData reference;
    imageHost::HostStringData name;
};

// The basic suite every entry call and filter record carries.
extern imageHost::BasicSuite basicSuite;

// The suites the host gives out, by name and version; null for others.
const void* suiteNamed(const std::string& name, int32_t version);

// The value of `key` in a descriptor, or null.
const DescriptorValue* valueOf(const DescriptorContents& contents, imageHost::TypeId key);

} // namespace simulatedHost
