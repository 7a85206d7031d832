/*
 * Sets up the metadata library once per process. The XMP toolkit gets a lock callback over one
 * global mutex, and library messages at warn level and above are forwarded into the framework's
 * log.
 */
#include "metadata/MetadataLibrary.h"

#include "Orvo/Logging.h"

#include <exiv2/exiv2.hpp>

#include <mutex>
#include <string>

namespace Orvo {

namespace {

std::mutex g_xmpMutex;

void lockXmpToolkit(void* data, bool lock)
{
    auto* mutex = static_cast<std::mutex*>(data);
    if (lock)
        mutex->lock();
    else
        mutex->unlock();
}

void forwardMessage(int level, const char* message)
{
    // Library errors and worse become warnings, warnings become info, and anything lower becomes
    // debug. Trailing line breaks are stripped before the text is logged.
    const LogLevel ourLevel = level >= Exiv2::LogMsg::error  ? kLogLevelWarning
                              : level >= Exiv2::LogMsg::warn ? kLogLevelInfo
                                                             : kLogLevelDebug;
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    Log(ourLevel, "Metadata", "%s", text.c_str());
}

} // namespace

void ensureMetadataLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::XmpParser::initialize(lockXmpToolkit, &g_xmpMutex);
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::warn);
        Exiv2::LogMsg::setHandler(forwardMessage);
    });
}

} // namespace Orvo
