#pragma once

#include "utilsDll/utilsDllExport.h"

#include <QSize>
#include <QSizeF>
#include <QString>

namespace ORVO_lmrv2 {

// A byte count as "1.5MB", "12.0KB" or "512B".
UTILSDLL_EXPORT QString fileSizeToString(const qint64& bytes);

// A picture size as "W x H unit" in the unit chosen under "imageSizeUnits"
// (0 px, 1 in, 2 cm, 3 mm), at the default screen's physical resolution.
UTILSDLL_EXPORT QString sizeToString(const QSize& size);

// The same at a given physical resolution (dots per inch, horizontal and
// vertical); a resolution of 0 counts as 96.
UTILSDLL_EXPORT QString sizeToString(const QSize& size, const QSizeF& physicalDpi);

} // namespace ORVO_lmrv2
