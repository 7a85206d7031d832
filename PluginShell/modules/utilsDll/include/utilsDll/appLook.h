#pragma once

#include "utilsDll/utilsDllExport.h"

#include <QString>

class QWidget;

namespace ORVO_lmrv2 {

// Gives the widget the application's style sheet: the given file (the
// default sheet when the name is empty), then the platform sheet, then the
// widget's own sheet when `keepCurrent` is set.
UTILSDLL_EXPORT void setCustomStyleSheet(QWidget* widget, bool keepCurrent = false,
                                         const QString& styleSheetFile = QString());

// Adds the product's fonts to the application's font database.
UTILSDLL_EXPORT void loadFonts();

// Sets the application's window icon from the logo pictures; false when no
// picture could be loaded.
UTILSDLL_EXPORT bool loadAppLogoIcon();

} // namespace ORVO_lmrv2
