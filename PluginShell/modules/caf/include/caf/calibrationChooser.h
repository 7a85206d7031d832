#pragma once

#include "standalone/orvoImageProxy.h"

#include <QString>
#include <QStringList>

// What the calibration-module manager asks the user, in the windows the
// application shell provides: the manager shows none of its own.
class ICalibrationChooser
{
public:
    virtual ~ICalibrationChooser() = default;
    // The choice among the candidate module ids: 1 with the id chosen (empty
    // when there is none to load), 0 when the user declined.
    virtual int chooseModule(const QStringList& candidates, QString* chosen) = 0;
    // Asks for the camera's original file of the picture, whose EXIF data the
    // picture takes; false when the user cancelled.
    virtual bool chooseOriginalFile(const OrvoImagePtr& picture) = 0;
};
