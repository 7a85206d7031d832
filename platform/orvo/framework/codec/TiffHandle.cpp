#include "codec/TiffHandle.h"

#include "Orvo/Logging.h"
#include "codec/DecodeLimits.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include <fcntl.h>

namespace Orvo {

namespace {

constexpr const char* kCategory = "TIFF";

std::string formatted(const char* module, const char* format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    return module && *module ? std::string(module) + ": " + text : std::string(text);
}

// The JPEG codec reports a strip or tile that ends early ("Premature end of
// JPEG file", "premature end of data segment") as a warning, and decodes on.
bool meansDataEndedEarly(const std::string& message)
{
    std::string lower(message);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("premature end") != std::string::npos;
}

} // namespace

TiffHandle::TiffHandle(const std::string& path, const char* mode)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaximumCodecMemory));
    TIFFOpenOptionsSetErrorHandlerExtR(options, &TiffHandle::onError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options, &TiffHandle::onWarning, this);
    m_tiff = TIFFOpenExt(path.c_str(), mode, options);
    TIFFOpenOptionsFree(options);
}

TiffHandle::~TiffHandle()
{
    close();
}

bool TiffHandle::close()
{
    if (!m_tiff)
        return !m_hadError;
    bool flushed = true;
    if (TIFFGetMode(m_tiff) != O_RDONLY)
        flushed = TIFFFlush(m_tiff) != 0;
    TIFFClose(m_tiff);
    m_tiff = nullptr;
    return flushed && !m_hadError;
}

std::string TiffHandle::errorOr(const std::string& fallback) const
{
    return m_hadError ? m_firstError : fallback;
}

int TiffHandle::onError(TIFF*, void* handle, const char* module, const char* format, va_list args)
{
    auto* self = static_cast<TiffHandle*>(handle);
    const std::string message = formatted(module, format, args);
    if (!self->m_hadError) {
        self->m_hadError = true;
        self->m_firstError = message;
    }
    Log(kLogLevelInfo, kCategory, "%s", message.c_str());
    return 1;
}

int TiffHandle::onWarning(TIFF*, void* handle, const char* module, const char* format, va_list args)
{
    auto* self = static_cast<TiffHandle*>(handle);
    const std::string message = formatted(module, format, args);
    if (meansDataEndedEarly(message))
        self->m_dataEndedEarly = true;
    if (++self->m_warnings <= 3)
        Log(kLogLevelInfo, kCategory, "%s", message.c_str());
    return 1;
}

} // namespace Orvo
