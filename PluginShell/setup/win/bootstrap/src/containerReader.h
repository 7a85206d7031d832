#pragma once

// Reads the running bootstrap's own container (through /proc/self/exe) and
// copies one part of it into a file of its own.

#include "options.h"

#include <string>

namespace bootstrap {

class Progress;

struct Extraction
{
    std::string error;          // empty when nothing failed
    std::string extractedPath;  // set once the output file exists
    std::string privateFolder;  // the folder made for it, when no path was given
    std::string resellerId;
};

// `part` is never Automatic here. The header's sizes are checked against the
// file before anything is created or copied.
Extraction extractPart(PartChoice part, const std::string& extractionPath, Progress& progress);

// The running program's file.
std::string ownProgramPath();

} // namespace bootstrap
