/*
 * Opens TIFF files with per-handle options: a cap on single library allocations, and error and
 * warning handlers that receive the TiffHandle itself. A file is opened by path, for writing, or
 * read through a FileReader by the client callbacks in Input. The handlers keep the first error,
 * count and log warnings and flag a strip or tile whose data ended early. close flushes a written
 * file and folds any error into its result.
 */
#include "codec/TiffHandle.h"

#include "Orvo/Logging.h"
#include "codec/DecodeLimits.h"
#include "codec/FileReader.h"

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
    // Messages are cut to 511 characters; the module, when given, goes in front.
    std::vsnprintf(text, sizeof text, format, args);
    return module && *module ? std::string(module) + ": " + text : std::string(text);
}

// The JPEG codec reports a strip or tile that ends early ("Premature end of
// JPEG file", "premature end of data segment") as a warning, and decodes on.
bool meansDataEndedEarly(const std::string& message)
{
    std::string lower(message);
    // Lowercased so both capitalisations of the codec's message match.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("premature end") != std::string::npos;
}

} // namespace

// Where the library reads the opened file, told what the file holds now: once it is cut, its
// present size, and reads of fewer bytes than asked, never -1 (which the library would add to the
// bytes it read, and clear its buffer from one byte before its start).
struct TiffHandle::Input {
    const FileReader& file;
    std::uint64_t offset = 0;

    // The client handle is the Input given to TIFFClientOpenExt.
    static Input& of(thandle_t handle) { return *static_cast<Input*>(handle); }

    static tmsize_t read(thandle_t handle, void* buffer, tmsize_t size)
    {
        Input& input = of(handle);
        // The offset moves by the bytes actually read, so a short read at the end of a cut file
        // leaves it there.
        const std::size_t count = input.file.readSome(input.offset, std::size_t(size), buffer);
        input.offset += count;
        return tmsize_t(count);
    }

    // The handle only reads, so every write is refused.
    static tmsize_t write(thandle_t, void*, tmsize_t) { return -1; }

    static toff_t seek(thandle_t handle, toff_t offset, int whence)
    {
        Input& input = of(handle);
        if (whence == SEEK_CUR)
            offset += input.offset;
        else if (whence == SEEK_END)
            offset += input.file.sizeNow();
        input.offset = offset;
        return offset;
    }

    static int close(thandle_t) { return 0; }
    static toff_t size(thandle_t handle) { return of(handle).file.sizeNow(); }
    // Returning 0 refuses mapping, so all data come through read.
    static int map(thandle_t, void**, toff_t*) { return 0; }
    static void unmap(thandle_t, void*, toff_t) {}
};

TiffHandle::TiffHandle(const std::string& path, const char* mode)
{
    // The options carry `this` so the handlers write into this handle's fields.
    TIFFOpenOptions* options = openOptions(this);
    m_tiff = TIFFOpenExt(path.c_str(), mode, options);
    TIFFOpenOptionsFree(options);
}

TiffHandle::TiffHandle(const FileReader& file) : m_input(new Input{file})
{
    TIFFOpenOptions* options = openOptions(this);
    m_tiff = TIFFClientOpenExt(file.path().c_str(), "rm", m_input.get(), &Input::read, &Input::write, &Input::seek,
                               &Input::close, &Input::size, &Input::map, &Input::unmap, options);
    TIFFOpenOptionsFree(options);
}

TiffHandle::~TiffHandle()
{
    // Closing here, before the members are destroyed, keeps Input alive through TIFFClose.
    close();
}

TIFFOpenOptions* TiffHandle::openOptions(TiffHandle* handle)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaximumCodecMemory));
    TIFFOpenOptionsSetErrorHandlerExtR(options, &TiffHandle::onError, handle);
    TIFFOpenOptionsSetWarningHandlerExtR(options, &TiffHandle::onWarning, handle);
    return options;
}

bool TiffHandle::close()
{
    // Already closed or never opened: only the error state is left to report.
    if (!m_tiff)
        return !m_hadError;
    bool flushed = true;
    // Only a file opened for writing has anything to flush.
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
    // Only the first error is kept for errorOr; every error is logged.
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
    // Every warning counts toward warningCount, but only the first three are logged.
    if (++self->m_warnings <= 3)
        Log(kLogLevelInfo, kCategory, "%s", message.c_str());
    return 1;
}

} // namespace Orvo
