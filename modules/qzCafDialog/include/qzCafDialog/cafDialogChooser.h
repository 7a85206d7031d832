#pragma once

#include "caf/calibrationChooser.h"

// The calibration choices asked in the program's own dialogs: the module
// choice over the main window, the original file over the active window.
class CCafDialogChooser : public ICalibrationChooser
{
public:
    int chooseModule(const QStringList& candidates, QString* chosen) override;
    bool chooseOriginalFile(const OrvoImagePtr& picture) override;
};
