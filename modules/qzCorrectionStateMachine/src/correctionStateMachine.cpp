/*
 * Reads the rule table once at construction and answers each activity by filtering the module's
 * actions to those naming the activity, rating each against the given state and applying the
 * changes of the single winner. The table is never changed after loading, so findNewState is const
 * and calls need no order.
 */
#include "qzCorrectionStateMachine/correctionStateMachine.h"

#include "utilsDll/logging.h"

const QString CCorrectionStateMachine::kDescriptionPath = QStringLiteral(":/other/CorrectionsStateMachine.xml");

CCorrectionStateMachine::CCorrectionStateMachine(const QString& descriptionPath)
{
    load(descriptionPath);
}

SCorrectionsState CCorrectionStateMachine::findNewState(const SCorrectionsState& state, const QString& moduleId,
                                                        const QString& userActivity) const
{
    QVector<const CCorrectionsAction*> satisfied;
    QVector<const CCorrectionsAction*> unconditional;
    // An unknown module id gives an empty vector, so nothing is collected and the default state is
    // answered with one assertion.
    for (const CCorrectionsAction& action : m_actions.value(moduleId)) {
        if (!action.answers(userActivity))
            continue;
        switch (action.checkConditions(state)) {
        case CCorrectionsAction::ConditionsHold:
            satisfied.append(&action);
            break;
        case CCorrectionsAction::Unconditional:
            unconditional.append(&action);
            break;
        case CCorrectionsAction::ConditionsFail:
            break;
        }
    }

    // Satisfied actions outrank unconditional ones: one satisfied plus one unconditional applies
    // the satisfied one, while two satisfied answer the default.
    if (satisfied.size() == 1)
        return satisfied.first()->applyChanges(state);
    if (satisfied.isEmpty() && unconditional.size() == 1)
        return unconditional.first()->applyChanges(state);
    ASSERT(false);
    return SCorrectionsState();
}
