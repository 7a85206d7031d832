#pragma once

#include "Orvo/FileFormat.h"

#include <cstddef>

namespace Orvo {

class FileReader;

// How much of a file's start the sniffer looks at.
constexpr std::size_t kFileFormatSniffBytes = 64 * 1024;

// The format of a file from its first bytes (up to kFileFormatSniffBytes).
FileFormat sniffFileFormat(const unsigned char* data, std::size_t size);
// The format of an opened file, from its first bytes; kFileFormatUnknown also when they cannot be read.
FileFormat sniffFileFormat(const FileReader& file);

} // namespace Orvo
