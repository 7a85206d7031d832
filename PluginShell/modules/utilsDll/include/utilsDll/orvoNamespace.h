#pragma once

// The library's namespace. Classes declared as "namespace ORVO_NAMESPACE"
// keep the literal name "ORVO_NAMESPACE::<class>" as their meta-object class
// name and translation context (moc does not see the definition below),
// while the compiler places them in ORVO_lmrv2.
#ifndef Q_MOC_RUN
#define ORVO_NAMESPACE ORVO_lmrv2
#endif
