/*
 * Compares the new file's size with the bytes its sink was handed, then reads a TIFF file back,
 * all before Commit.
 */
#include "save/WrittenFileCheck.h"

#include "codec/TiffDecoder.h"
#include "save/AtomicFile.h"

#include <sys/stat.h>

namespace Orvo {

bool checkWrittenFile(const AtomicFile& file, FileFormat format, std::uint64_t handedOver, StatusTemplate* status)
{
    struct stat info;
    // The descriptor is still open here; any size short or long fails.
    if (::fstat(file.Descriptor(), &info) != 0 || std::uint64_t(info.st_size) != handedOver) {
        SetStatus(status, kStatusWriteError, "the file was not written whole: " + file.TemporaryPath());
        return false;
    }
    // Keeps the loader's message for the caller's status.
    StatusTemplate readBack;
    if (format == kFileFormatTIFF && !verifyTiffFile(file.TemporaryPath(), &readBack)) {
        SetStatus(status, kStatusWriteError, "the written file does not read back: " + readBack.GetMessage());
        return false;
    }
    return true;
}

} // namespace Orvo
