#pragma once

class QWidget;

namespace ORVO_lmrv2 {

// Gives a window without parent the application's style sheet and icon.
void applyApplicationLook(QWidget& window);

} // namespace ORVO_lmrv2
