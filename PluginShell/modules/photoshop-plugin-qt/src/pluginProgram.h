#pragma once

#include <QString>

// The folder of the binary that holds the plug-in library's code, as it was
// loaded (links are not followed); empty when it cannot be found.
QString pluginLibraryFolder();

// The program the plug-in library starts: "lmrv2" in the parent of the
// library's folder, else in the library's folder itself, always by absolute
// path. Empty when there is none, or when the file found may be written by
// any user (not only its owner and group): such a file is not run.
QString locatePluginProgram();
