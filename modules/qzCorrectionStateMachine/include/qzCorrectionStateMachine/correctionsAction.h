#pragma once

#include "qzCorrectionStateMachine/correctionsState.h"

#include <QVector>

// One rule of the description: the user activities it answers, the module
// states and current correction it requires, and what it changes.
class CCorrectionsAction
{
public:
    enum Rating
    {
        ConditionsHold = 0,
        Unconditional = 1,
        ConditionsFail = 2
    };

    struct Conditions
    {
        QMap<QString, bool> moduleActivities;
        // Null when the action sets no condition on the current correction.
        QString currentCorrection;
    };

    struct Changes
    {
        QMap<QString, bool> moduleActivities;
        // Null or empty: the current correction stays.
        QString currentCorrection;
        // Null or empty: nothing new to apply; kApplyCurrentCorrection: the
        // correction current when the activity came; else a module id.
        QString moduleApply;
    };

    static const QString kApplyCurrentCorrection;

    QVector<QString> userActivities;
    Conditions conditions;
    Changes changes;

    bool answers(const QString& userActivity) const { return userActivities.contains(userActivity); }
    Rating checkConditions(const SCorrectionsState& state) const;
    SCorrectionsState applyChanges(const SCorrectionsState& state) const;
};
