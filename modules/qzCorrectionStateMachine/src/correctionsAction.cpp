/*
 * Rates one rule against a state and builds the state that follows it. checkConditions lets
 * findNewState choose among rules; applyChanges copies the given state and overlays only what the
 * rule names, so modules and fields it leaves out keep their values.
 */
#include "qzCorrectionStateMachine/correctionsAction.h"

#include "utilsDll/logging.h"

const QString CCorrectionsAction::kApplyCurrentCorrection = QStringLiteral("CurrentCorrection");

CCorrectionsAction::Rating CCorrectionsAction::checkConditions(const SCorrectionsState& state) const
{
    // With no condition at all the action is Unconditional rather than ConditionsHold, which ranks
    // it below any rule whose conditions actually matched.
    if (conditions.currentCorrection.isNull() && conditions.moduleActivities.isEmpty())
        return Unconditional;
    // A null text sets no condition; any other value, including the id read for "none", must equal
    // the state's current correction exactly.
    if (!conditions.currentCorrection.isNull() && conditions.currentCorrection != state.currentCorrection)
        return ConditionsFail;
    for (auto required = conditions.moduleActivities.cbegin(); required != conditions.moduleActivities.cend();
         ++required) {
        const auto actual = state.moduleActivities.constFind(required.key());
        // A required module missing from the state's map counts as a failure, with an assertion.
        if (actual == state.moduleActivities.cend()) {
            ASSERT(false);
            return ConditionsFail;
        }
        if (actual.value() != required.value())
            return ConditionsFail;
    }
    return ConditionsHold;
}

SCorrectionsState CCorrectionsAction::applyChanges(const SCorrectionsState& state) const
{
    SCorrectionsState result = state;
    for (auto change = changes.moduleActivities.cbegin(); change != changes.moduleActivities.cend(); ++change)
        result.moduleActivities.insert(change.key(), change.value());
    if (!changes.currentCorrection.isEmpty())
        result.currentCorrection = changes.currentCorrection;
    // The marker resolves to the correction current before this action, not the one set just
    // above: current Horizon, new current Keystoning and the marker give apply Horizon.
    if (changes.moduleApply == kApplyCurrentCorrection)
        result.moduleApply = state.currentCorrection;
    else if (!changes.moduleApply.isEmpty())
        result.moduleApply = changes.moduleApply;
    return result;
}
