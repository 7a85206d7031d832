#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <tiffio.h>

namespace Orvo {

class FileReader;

// An open TIFF file whose library messages are caught per handle: errors
// are kept for the status, warnings counted and logged. Single allocations
// of the library are capped.
class TiffHandle {
public:
    // `mode` as for TIFFOpen ("w", ...).
    TiffHandle(const std::string& path, const char* mode);
    // Reads the opened file, through its reader alone (nothing mapped).
    explicit TiffHandle(const FileReader& file);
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
    struct Input;

    static TIFFOpenOptions* openOptions(TiffHandle* handle);
    static int onError(TIFF* tiff, void* handle, const char* module, const char* format, va_list args);
    static int onWarning(TIFF* tiff, void* handle, const char* module, const char* format, va_list args);

    std::unique_ptr<Input> m_input;
    TIFF* m_tiff = nullptr;
    std::string m_firstError;
    bool m_hadError = false;
    int m_warnings = 0;
    bool m_dataEndedEarly = false;
};

} // namespace Orvo
