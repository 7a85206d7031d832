#pragma once

#include "utilsDll/utilsDllExport.h"

#include <QString>

namespace UtilsDll {

// A file version: a text and major, minor, build, revision. Empty: an empty
// text and four zeros.
struct UTILSDLL_EXPORT BinaryVersion
{
    QString text;
    int majorNumber = 0;
    int minorNumber = 0;
    int buildNumber = 0;
    int revisionNumber = 0;
};

// The file name of the running program.
UTILSDLL_EXPORT QString currentProcessName();

// The file version of the program of a running process with that name.
// Executables of this platform carry no version record, so the record is
// always empty here.
UTILSDLL_EXPORT BinaryVersion binaryFileVersionByProcessName(const QString& processName);

} // namespace UtilsDll
