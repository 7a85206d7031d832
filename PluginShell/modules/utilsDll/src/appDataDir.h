#pragma once

#include <QString>

namespace ORVO_lmrv2 {

// The per-user application-data folder "<generic data>/Orvo Labs/Orvo Lumaro 2/",
// with a trailing separator; not created here. Empty when the platform has none.
QString getAppDataDir();

} // namespace ORVO_lmrv2
