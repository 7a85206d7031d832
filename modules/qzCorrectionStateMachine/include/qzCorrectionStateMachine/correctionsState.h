#pragma once

#include "interfaces/correctionIds.h"

#include <QMap>
#include <QString>

// The on/off value of every module, the current correction and the module
// whose pending change must be applied first. A default state (empty map,
// no current correction, nothing to apply) is also the answer when no rule fits.
struct SCorrectionsState
{
    QMap<QString, bool> moduleActivities;
    QString currentCorrection = CorrectionId::Empty;
    QString moduleApply = CorrectionId::Empty;

    bool operator==(const SCorrectionsState& other) const
    {
        return moduleActivities == other.moduleActivities && currentCorrection == other.currentCorrection &&
               moduleApply == other.moduleApply;
    }
};
