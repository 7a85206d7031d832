#pragma once

#include "utilsDll/utilsDllExport.h"

#include <QString>

namespace ORVO_lmrv2 {

// The program's folder (where its executable lies), cleaned, with native
// separators and a trailing separator; computed once.
UTILSDLL_EXPORT QString getOrvoDataDir();

// "<documents>/Orvo Lumaro 2/recall/recall.bin"; the "recall" folder is
// created when missing.
UTILSDLL_EXPORT QString recallFilePath();

// "<pictures>/Orvo Lumaro 2 Samples/"; the pictures folder is created when
// missing. Empty when the platform has no pictures folder.
UTILSDLL_EXPORT QString getSamplePicturesLocation();

// Where the Qt plug-ins are looked for: inside the image-editor host the
// parent of the filter plug-in's folder, else the program's folder. Kept once
// found; inside the host an empty result is asked again on the next call.
UTILSDLL_EXPORT QString getQtPluginsDir(bool insideHost);

// The name of the running operating system and its version.
UTILSDLL_EXPORT QString systemVersion();

} // namespace ORVO_lmrv2
