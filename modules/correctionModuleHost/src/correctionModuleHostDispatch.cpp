// Carrying out user activities: the state machine decides which modules are
// on and which correction is current, the host applies that to the modules
// and then lets the named module act.

#include "correctionModuleHost/correctionModuleHost.h"

#include "interfaces/correctionIds.h"
#include "interfaces/userActivities.h"
#include "interfaces/IProcessEngine.h"
#include "utilsDll/logging.h"

#include <QDebug>
#include <QScopedValueRollback>

namespace {

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// The depth covers the signal too: its slots may report activities again.
void CCorrectionModuleHost::makeAction(const QString& moduleId, const QString& userActivity, const QString& argument)
{
    const QScopedValueRollback<int> depth(m_dispatchDepth, m_dispatchDepth + 1);
    doMakeAction(moduleId, userActivity, argument);
    emit correctionOrModuleStateIsChanged();
}

void CCorrectionModuleHost::doMakeAction(const QString& moduleId, const QString& userActivity,
                                         const QString& argument)
{
    IProcessEngine* engine = processEngine();
    if (!engine || !engine->isPictureLoaded())
        return;

    if (m_dispatchDepth > 1)
        LOG_DEBUG(QStringLiteral("Nested action (depth %1) inside a running one\n").arg(m_dispatchDepth));
    LOG_DEBUG(QStringLiteral("*******************************************New action*******************\n"
                             "Module: %1, action: %2, argument:%3\n")
                  .arg(moduleId, userActivity, argument));

    const SCorrectionsState newState = m_stateMachine.findNewState(currentState(), moduleId, userActivity);
    if (m_currentModule && newState.moduleApply == m_currentModule->id())
        m_currentModule->applyCorrection(nullptr);
    applyNewState(newState);
    performAction(moduleId, userActivity, argument);
}

SCorrectionsState CCorrectionModuleHost::currentState()
{
    LOG_DEBUG("\nCurrent state of modules:\n");
    SCorrectionsState state;
    for (const auto& entry : QList(m_modules)) {
        const bool active = entry.second->moduleActivity();
        LOG_DEBUG(QStringLiteral("\tModule:%1, state:%2\n").arg(entry.first, boolText(active)));
        state.moduleActivities.insert(entry.first, active);
    }
    state.currentCorrection = currentCorrectionId();
    LOG_DEBUG(QStringLiteral("\tCurrent Correction:%1\n").arg(state.currentCorrection));
    return state;
}

void CCorrectionModuleHost::applyNewState(const SCorrectionsState& state)
{
    LOG_DEBUG("\nChanging states for modules:\n");
    if (state.currentCorrection != CorrectionId::Empty) {
        LOG_DEBUG(QStringLiteral("\tCurrent Correction:%1\n").arg(state.currentCorrection));
        m_currentModule = module(state.currentCorrection);
    } else {
        LOG_DEBUG("\tCurrent Correction:Empty_correction_ID\n");
        m_currentModule.reset();
    }

    for (auto entry = state.moduleActivities.cbegin(); entry != state.moduleActivities.cend(); ++entry) {
        const boost::shared_ptr<ICorrectionModuleInterface> target = module(entry.key());
        ASSERT_X(target, "the description names a module that is not registered");
        if (target)
            target->setModuleActivity(entry.value());
        LOG_DEBUG(QStringLiteral("\tModule:%1, state:%2\n").arg(entry.key(), boolText(entry.value())));
    }
}

void CCorrectionModuleHost::performAction(const QString& moduleId, const QString& userActivity,
                                          const QString& argument)
{
    LOG_DEBUG("\nMake action for module:\n");
    if (userActivity == UserActivity::ResetAll || userActivity == UserActivity::ResetAndCloseAllTools) {
        for (const auto& entry : QList(m_modules)) {
            LOG_DEBUG(QStringLiteral("Reset module:%1, argument:%2\n").arg(entry.first, argument));
            entry.second->resetModule();
        }
        return;
    }
    if (userActivity == UserActivity::ModuleActivate || userActivity == UserActivity::ModuleDeactivate)
        return;

    const boost::shared_ptr<ICorrectionModuleInterface> target = module(moduleId);
    ASSERT_X_RETURN(target, "an activity for a module that is not registered");
    if (userActivity == UserActivity::SpecificCorrectionActivated) {
        LOG_DEBUG(QStringLiteral("Activate specific correction for module:%1, argument:%2\n").arg(moduleId, argument));
        target->activateSpecificCorrection(argument);
    } else if (userActivity == UserActivity::CorrectionApplyed) {
        LOG_DEBUG(QStringLiteral("Apply for module:%1, argument:%2\n").arg(moduleId, argument));
        target->applyCorrection(nullptr);
    } else if (userActivity == UserActivity::ModuleReset) {
        LOG_DEBUG(QStringLiteral("Reset correction for module:%1, argument:%2\n").arg(moduleId, argument));
        target->resetModule();
    } else if (userActivity == UserActivity::AdditionalControlTouched) {
        const QString line = QStringLiteral("Touch additional control for module:%1, argument:%2\n").arg(moduleId, argument);
        qDebug().noquote() << line;
        qDebug().noquote() << "argument: " + argument + " type: " + userActivity + " moduleID: " + moduleId;
        LOG_DEBUG(line);
        target->touchAdditionalControl(argument);
    } else if (userActivity == UserActivity::CorrectionReset) {
        LOG_DEBUG(QStringLiteral("Reset correction for module module:%1, argument:%2\n").arg(moduleId, argument));
        target->resetCurrentCorrection();
    } else {
        ASSERT(false);
    }
}

void CCorrectionModuleHost::resetBeforeImageOpen()
{
    TRACE_SCOPE;
    deactivateAllSceneItems();
    m_currentModule.reset();
    for (const auto& entry : QList(m_modules)) {
        if (entry.first != CorrectionId::Crop)
            entry.second->setModuleActivity(false);
        entry.second->resetForNewImage();
    }
}
