#pragma once

#include <QtGlobal>

namespace ORVO_lmrv2 {

// A modal error box with one OK button, owned by the application's active
// window. It also works when no application object is left (after the
// program's own one has been destroyed by a fatal error): then a short-lived
// one is made for the box, if a display can be reached; without a display
// the texts go to the standard error stream. Nothing is shown when a text
// is missing.
void showErrorBox(const ushort* title, const ushort* text);

} // namespace ORVO_lmrv2
