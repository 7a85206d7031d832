#pragma once

#include <string>

#include <tiffio.h>

namespace Orvo {

// An open TIFF file whose library messages are caught per handle: errors
// are kept for the status, warnings counted and logged. Single allocations
// of the library are capped.
class TiffHandle {
public:
    // `mode` as for TIFFOpen ("r", "w", ...).
    TiffHandle(const std::string& path, const char* mode);
    ~TiffHandle();
    TiffHandle(const TiffHandle&) = delete;
    TiffHandle& operator=(const TiffHandle&) = delete;

    TIFF* get() const { return m_tiff; }
    explicit operator bool() const { return m_tiff != nullptr; }

    // Closes the file, flushing what is written; false when that failed.
    bool close();

    // The first error the library reported, or `fallback`.
    std::string errorOr(const std::string& fallback) const;
    int warningCount() const { return m_warnings; }
    // A codec said that the data of a strip or tile ended before its pixels
    // did; it fills the rest with what it likes, so the picture is not whole.
    bool dataEndedEarly() const { return m_dataEndedEarly; }

private:
    static int onError(TIFF* tiff, void* handle, const char* module, const char* format, va_list args);
    static int onWarning(TIFF* tiff, void* handle, const char* module, const char* format, va_list args);

    TIFF* m_tiff = nullptr;
    std::string m_firstError;
    bool m_hadError = false;
    int m_warnings = 0;
    bool m_dataEndedEarly = false;
};

} // namespace Orvo
