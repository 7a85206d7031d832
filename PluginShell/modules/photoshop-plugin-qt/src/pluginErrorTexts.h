#pragma once

namespace ORVO_lmrv2 {
class CErrStrings;
}

// The plug-in library's table of fatal-error texts, built when the library is loaded.
ORVO_lmrv2::CErrStrings& pluginErrorTexts();
