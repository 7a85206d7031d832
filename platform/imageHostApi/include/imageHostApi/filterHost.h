#pragma once

// The filter side of the host interface: the entry point, its selectors, the
// filter record through which the host hands over the document's pixels and
// takes back the result, and the suites a filter reads the document with.

#include "imageHostApi/hostBasics.h"

namespace imageHost {

// Selectors of a filter module's entry point.
enum FilterSelector : int16_t {
    kFilterSelectorAbout = 0,
    kFilterSelectorParameters = 1,
    kFilterSelectorPrepare = 2,
    kFilterSelectorStart = 3,
    kFilterSelectorContinue = 4,
    kFilterSelectorFinish = 5,
};

struct Point16
{
    int16_t v;
    int16_t h;
};

struct Rect16
{
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

struct Point32
{
    int32_t v;
    int32_t h;
};

struct Rect32
{
    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
};

// Coordinates of documents larger than 16-bit coordinates can hold. A
// filter that sets `usesWideCoordinates` to 1 is answered in these fields.
struct WideCoordinates
{
    int32_t usesWideCoordinates;
    Point32 wholeSize;
    Rect32 inRect;
    Rect32 outRect;
    Rect32 maskRect;
    Rect32 filterRect;
};

// The host's description of the document file (where it is saved).
struct DocumentFileSpec;

// Parameters recorded with, or played into, a filter event.
struct DescriptorParameters
{
    // The event's descriptor in its stored form; null for a direct run.
    HostHandle descriptor;
};

// The host asks for the next buffers after the filter changed its request
// rectangles; it fills inData and provides outData.
using AdvanceStateProc = ErrorCode (*)();

struct FilterRecord
{
    BasicSuite* basicSuite;

    Point16 imageSize;
    int32_t depth;          // bits per channel: 8 or 16
    HostHandle iccProfile;  // the document's ICC profile, or null

    // Request: rectangles, planes (first and last channel), padding and rates.
    Rect16 filterRect;
    Rect16 inRect;
    Rect16 outRect;
    Rect16 maskRect;
    int16_t inLoPlane;
    int16_t inHiPlane;
    int16_t outLoPlane;
    int16_t outHiPlane;
    int16_t inputPadding;
    int16_t outputPadding;
    int16_t maskPadding;
    Fixed inputRate;
    Fixed maskRate;

    AdvanceStateProc advanceState;

    // Answer to the request: interleaved channels, row after row.
    const void* inData;
    int32_t inRowBytes;
    void* outData;
    int32_t outRowBytes;

    DescriptorParameters* descriptorParameters;
    const DocumentFileSpec* documentFile;
    // Null when the host has no wide coordinates to offer.
    WideCoordinates* wideCoordinates;
};

// What the host hands over with the About selector instead of a filter record.
struct AboutRecord
{
    BasicSuite* basicSuite;
};

// Entry point of a filter module. `record` is a FilterRecord, or an
// AboutRecord for kFilterSelectorAbout.
using FilterEntryPoint = void (*)(int16_t selector, void* record, intptr_t* data, int16_t* result);

// Host memory handles.
inline constexpr char kHandleSuiteName[] = "Photoshop Handle Suite for Plug-ins";
inline constexpr int32_t kHandleSuiteVersion = 2;
struct HandleSuite
{
    void (*dispose)(HostHandle handle);
    int32_t (*getSize)(HostHandle handle);
    // Locks (or unlocks) the handle; with `lock` the address of its bytes is
    // written to `address`. `wasLocked` receives the state before the call.
    void (*setLock)(HostHandle handle, bool lock, void** address, bool* wasLocked);
};

// Properties of the host and of the current document.
inline constexpr char kPropertySuiteName[] = "Photoshop Property Suite for Plug-ins";
inline constexpr int32_t kPropertySuiteVersion = 1;
struct PropertySuite
{
    // A simple property comes back in `simpleValue`; a complex one as a new
    // handle in `complexValue`, which the caller disposes of.
    ErrorCode (*getProperty)(TypeId signature, TypeId key, int32_t index, intptr_t* simpleValue,
                             HostHandle* complexValue);
};

// File paths of documents.
inline constexpr char kPathSuiteName[] = "Photoshop GetPath Suite for Plug-ins";
inline constexpr int32_t kPathSuiteVersion = 1;
struct PathSuite
{
    // Writes the file path of `file` as a terminated text of at most
    // `bufferSize` - 1 characters.
    ErrorCode (*getPathName)(const DocumentFileSpec* file, char* buffer, int32_t bufferSize);
};

} // namespace imageHost
