#pragma once

// What a plug-in module tells the host about itself before any entry call:
// its kind, menu name and category, entry point, the document modes it
// accepts, and the terminology of the event it records. Each module exports
// one PluginProperties record under kPluginPropertiesSymbol.

#include "imageHostApi/filterHost.h"

namespace imageHost {

struct TerminologyParameter
{
    const char* name;
    TypeId key;
    TypeId type;
    const char* description;
    uint16_t flags;
};

// The event a plug-in records in actions, and the suite that holds it.
struct Terminology
{
    uint16_t majorVersion;
    uint16_t minorVersion;
    int16_t language;
    int16_t script;

    const char* suiteName;
    const char* suiteDescription;
    TypeId suiteId;
    int16_t suiteLevel;
    int16_t suiteVersion;

    const char* eventName;
    const char* eventDescription;
    TypeId eventClass;
    TypeId eventId;
    TypeId replyType;
    const char* replyDescription;
    uint16_t replyFlags;
    TypeId directParameterType;
    const char* directParameterDescription;
    uint16_t directParameterFlags;
    const TerminologyParameter* parameters;
    int32_t parameterCount;
};

// Where the event of the terminology is found, and the string identifier
// that names it across runs.
struct TerminologyLink
{
    int32_t version;
    TypeId eventClass;
    TypeId eventId;
    int16_t terminologyResourceId;
    const char* uniqueString;
};

struct PluginProperties
{
    int16_t resourceId;
    TypeId kind;
    const char* name;
    const char* category;
    uint16_t versionMajor;
    uint16_t versionMinor;
    // Name of the exported entry point.
    const char* entryPoint;
    // The host's expression of the document modes and depths that enable the plug-in.
    const char* enableExpression;
    // Colour modes the plug-in accepts, one bit each, highest bit first.
    uint8_t modeFlags[2];
    // Filters: flag bits of what they can filter (0x80: layers); 0 for other kinds.
    uint8_t filterFlags;
    // Filters: the largest document, in pixels; zero for other kinds.
    Point32 maximumSize;
    // Automation modules: the host keeps the module loaded from start to quit.
    bool persistent;
    // Automation modules: the module takes the host's messages ('AcpM').
    bool acceptsHostMessages;
    TerminologyLink terminologyLink;
    const Terminology* terminology;
};

inline constexpr char kPluginPropertiesSymbol[] = "imageHostPluginProperties";

// Kinds of plug-in modules.
constexpr TypeId kFilterKind = fourCharCode("8BFM");
constexpr TypeId kAutomationKind = fourCharCode("8LIZ");

} // namespace imageHost
