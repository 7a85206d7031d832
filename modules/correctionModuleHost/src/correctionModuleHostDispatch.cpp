// Carrying out user activities: the state machine decides which modules are
// on and which correction is current, the host applies that to the modules
// and then lets the named module act.

#include "correctionModuleHost/correctionModuleHost.h"

#include "interfaces/correctionIds.h"
#include "interfaces/userActivities.h"
#include "interfaces/IProcessEngine.h"
#include "utilsDll/debugOutput.h"
#include "utilsDll/logging.h"

#include <QDebug>
#include <QScopedValueRollback>

namespace {

// For log lines only.
QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// The depth covers the signal too: its slots may report activities again.
void CCorrectionModuleHost::makeAction(const QString& moduleId, const QString& userActivity, const QString& argument)
{
    // Raised here and restored when this call returns; an outer call runs at depth 1, so a
    // makeAction from a slot or module inside it runs at depth 2 or more.
    const QScopedValueRollback<int> depth(m_dispatchDepth, m_dispatchDepth + 1);
    doMakeAction(moduleId, userActivity, argument);
    // Emitted even when doMakeAction dropped the activity because no picture is loaded.
    emit correctionOrModuleStateIsChanged();
}

void CCorrectionModuleHost::doMakeAction(const QString& moduleId, const QString& userActivity,
                                         const QString& argument)
{
    IProcessEngine* engine = processEngine();
    // With no engine or no loaded picture the activity is dropped: the state machine is not asked
    // and no module changes.
    if (!engine || !engine->isPictureLoaded())
        return;

    if (m_dispatchDepth > 1)
        LOG_DEBUG(QStringLiteral("Nested action (depth %1) inside a running one").arg(m_dispatchDepth));
    // Built from every module's current activity plus the current correction id; the state machine
    // decides only from this snapshot.
    const SCorrectionsState state = currentState();
    // One line for the action and the modules' states it meets, one for the
    // states it leads to and one for what the module is asked to do: a
    // slider's drag writes three lines a step.
    LOG_DEBUG(QStringLiteral("*******************************************New action******************* "
                             "Module: %1, action: %2, argument:%3 | Current state of modules: %4")
                  .arg(moduleId, userActivity, argument, stateText(state)));

    const SCorrectionsState newState = m_stateMachine.findNewState(state, moduleId, userActivity);
    // The current module applies its correction while it is still current, before applyNewState
    // may switch it off or replace it; moduleApply names the module that has to apply.
    if (m_currentModule && newState.moduleApply == m_currentModule->id())
        m_currentModule->applyCorrection(nullptr);
    // States first, then the action, so the named module acts with the activity and current
    // correction the state machine chose.
    applyNewState(newState);
    performAction(moduleId, userActivity, argument);
}

SCorrectionsState CCorrectionModuleHost::currentState()
{
    SCorrectionsState state;
    // A copy of the list, as in the loops that call every module.
    for (const auto& entry : QList(m_modules))
        state.moduleActivities.insert(entry.first, entry.second->moduleActivity());
    state.currentCorrection = currentCorrectionId();
    return state;
}

// The modules in the host's order, then the current correction.
QString CCorrectionModuleHost::stateText(const SCorrectionsState& state) const
{
    QStringList parts;
    // A module missing from the state shows as false, the default value() gives for an absent key.
    for (const auto& entry : m_modules)
        parts << QStringLiteral("Module:%1, state:%2").arg(entry.first, boolText(state.moduleActivities.value(entry.first)));
    parts << QStringLiteral("Current Correction:%1").arg(state.currentCorrection);
    return parts.join(QStringLiteral("; "));
}

void CCorrectionModuleHost::applyNewState(const SCorrectionsState& state)
{
    QStringList parts;
    // An id that names no registered module leaves m_currentModule empty, because module() returns
    // an empty pointer.
    if (state.currentCorrection != CorrectionId::Empty) {
        parts << QStringLiteral("Current Correction:%1").arg(state.currentCorrection);
        m_currentModule = module(state.currentCorrection);
    } else {
        parts << QStringLiteral("Current Correction:Empty_correction_ID");
        m_currentModule.reset();
    }

    // Only the modules this state lists are changed; any other module keeps its activity.
    for (auto entry = state.moduleActivities.cbegin(); entry != state.moduleActivities.cend(); ++entry) {
        const boost::shared_ptr<ICorrectionModuleInterface> target = module(entry.key());
        // The loop goes on past an unknown id, setting the modules it can find.
        ASSERT_X(target, "the description names a module that is not registered");
        if (target)
            target->setModuleActivity(entry.value());
        parts << QStringLiteral("Module:%1, state:%2").arg(entry.key(), boolText(entry.value()));
    }
    LOG_DEBUG(QStringLiteral("Changing states for modules: %1").arg(parts.join(QStringLiteral("; "))));
}

void CCorrectionModuleHost::performAction(const QString& moduleId, const QString& userActivity,
                                          const QString& argument)
{
    // Both reset activities reset every module and ignore moduleId, so they need no registered
    // module of that id.
    if (userActivity == UserActivity::ResetAll || userActivity == UserActivity::ResetAndCloseAllTools) {
        for (const auto& entry : QList(m_modules)) {
            LOG_DEBUG(QStringLiteral("Make action for module: Reset module:%1, argument:%2").arg(entry.first, argument));
            entry.second->resetModule();
        }
        return;
    }
    // Switching a module on or off is done entirely by applyNewState; the module itself is not
    // called here.
    if (userActivity == UserActivity::ModuleActivate || userActivity == UserActivity::ModuleDeactivate)
        return;

    const boost::shared_ptr<ICorrectionModuleInterface> target = module(moduleId);
    // Checked only after the cases above, which act without a particular module.
    ASSERT_X_RETURN(target, "an activity for a module that is not registered");
    if (userActivity == UserActivity::SpecificCorrectionActivated) {
        LOG_DEBUG(QStringLiteral("Make action for module: Activate specific correction for module:%1, argument:%2").arg(moduleId, argument));
        target->activateSpecificCorrection(argument);
    } else if (userActivity == UserActivity::CorrectionApplyed) {
        LOG_DEBUG(QStringLiteral("Make action for module: Apply for module:%1, argument:%2").arg(moduleId, argument));
        target->applyCorrection(nullptr);
    } else if (userActivity == UserActivity::ModuleReset) {
        LOG_DEBUG(QStringLiteral("Make action for module: Reset correction for module:%1, argument:%2").arg(moduleId, argument));
        target->resetModule();
    } else if (userActivity == UserActivity::AdditionalControlTouched) {
        const QString line = QStringLiteral("Touch additional control for module:%1, argument:%2").arg(moduleId, argument);
        qCDebug(ORVO_lmrv2::developerOutput).noquote() << line;
        qCDebug(ORVO_lmrv2::developerOutput).noquote() << "argument: " + argument + " type: " + userActivity + " moduleID: " + moduleId;
        LOG_DEBUG(QStringLiteral("Make action for module: ") + line);
        target->touchAdditionalControl(argument);
    } else if (userActivity == UserActivity::CorrectionReset) {
        LOG_DEBUG(QStringLiteral("Make action for module: Reset correction for module module:%1, argument:%2").arg(moduleId, argument));
        target->resetCurrentCorrection();
    } else {
        // Any other activity calls no module.
        ASSERT(false);
    }
}

void CCorrectionModuleHost::resetBeforeImageOpen()
{
    TRACE_SCOPE;
    deactivateAllSceneItems();
    // Cleared directly, without asking the state machine for a new state.
    m_currentModule.reset();
    for (const auto& entry : QList(m_modules)) {
        // Crop keeps whatever activity it had while every other module is switched off; every
        // module, crop included, is then reset for the new picture.
        if (entry.first != CorrectionId::Crop)
            entry.second->setModuleActivity(false);
        entry.second->resetForNewImage();
    }
}
