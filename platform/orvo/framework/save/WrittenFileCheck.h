#pragma once

#include "Orvo/FileFormat.h"
#include "Orvo/Status.h"

#include <cstdint>

namespace Orvo {

class AtomicFile;

// Whether the new file of a save holds what was written, before it replaces the target: every
// byte handed to its sink is in it, and a TIFF file reads back through our own loader with all
// its strips or tiles inside the file. A disk that fills up or loses writes is caught here.
bool checkWrittenFile(const AtomicFile& file, FileFormat format, std::uint64_t handedOver, StatusTemplate* status);

} // namespace Orvo
