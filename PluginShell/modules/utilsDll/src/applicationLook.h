#pragma once

class QWidget;

namespace ORVO_lmrv2 {

// Gives a window without parent the application's style sheet and icon
// (with the public look functions, in appLook.cpp).
void applyApplicationLook(QWidget& window);

} // namespace ORVO_lmrv2
