/*
 * Holds the process-wide host in a shared pointer made on the first call, and keeps the registered
 * modules as id and module pairs in the order they were added. Lookups by id scan that list and
 * return the first match; sorting by order number happens only on the copy that correctionModules
 * hands out. Calls that visit every module loop over a copy of the list, so changes made to it
 * from inside a module's call do not alter that loop.
 */
#include "correctionModuleHost/correctionModuleHost.h"

#include "baseStandaloneApplication/applicationInterface.h"
#include "interfaces/correctionIds.h"
#include "utilsDll/logging.h"

#include <QGraphicsScene>

#include <algorithm>

namespace {

// The only owner held here; after releaseInstance the next instance() call makes a fresh host.
boost::shared_ptr<CCorrectionModuleHost> s_instance;

bool compareModulesByOrder(const boost::shared_ptr<ICorrectionModuleInterface>& first,
                           const boost::shared_ptr<ICorrectionModuleInterface>& second)
{
    return first->order() < second->order();
}

} // namespace

CCorrectionModuleHost* CCorrectionModuleHost::instance()
{
    if (!s_instance)
        s_instance.reset(new CCorrectionModuleHost);
    return s_instance.get();
}

void CCorrectionModuleHost::releaseInstance()
{
    s_instance.reset();
}

CCorrectionModuleHost::CCorrectionModuleHost()
{
    TRACE_SCOPE;
}

void CCorrectionModuleHost::initialize(QGraphicsScene* before, QGraphicsScene* after)
{
    TRACE_SCOPE;
    m_beforeScene = before;
    m_afterScene = after;
    // Set before the loops below, which ask again for each group already recorded by id.
    m_scenesSet = true;
    for (const QString& moduleId : m_beforeSceneGroups.keys())
        beforeSceneItemsGroup(moduleId);
    for (const QString& moduleId : m_afterSceneGroups.keys())
        afterSceneItemsGroup(moduleId);
}

void CCorrectionModuleHost::addCorrectionModule(boost::shared_ptr<ICorrectionModuleInterface> module)
{
    TRACE_SCOPE;
    ASSERT_X_RETURN(module, "only modules can be registered");
    module->setHost(this);
    // Ids are not checked for duplicates; module() then finds the one added first.
    m_modules.append(qMakePair(module->id(), module));
}

QList<boost::shared_ptr<ICorrectionModuleInterface>> CCorrectionModuleHost::correctionModules()
{
    TRACE_SCOPE;
    QList<boost::shared_ptr<ICorrectionModuleInterface>> modules;
    for (const auto& entry : qAsConst(m_modules))
        modules.append(entry.second);
    // Stable, so modules with equal order numbers keep the order in which they were added.
    std::stable_sort(modules.begin(), modules.end(), compareModulesByOrder);
    return modules;
}

QObject* CCorrectionModuleHost::getQObject()
{
    return this;
}

IProcessEngine* CCorrectionModuleHost::processEngine()
{
    TRACE_SCOPE;
    return getApplicationProcessEngine();
}

void CCorrectionModuleHost::setSingleMode()
{
    TRACE_SCOPE;
    // A copy of the list, so a module that changes the host's list during its call does not change
    // which modules this loop visits.
    for (const auto& entry : QList(m_modules))
        entry.second->setSingleMode();
}

void CCorrectionModuleHost::setSplitedMode()
{
    TRACE_SCOPE;
    for (const auto& entry : QList(m_modules))
        entry.second->setSplitedMode();
}

boost::shared_ptr<ICorrectionModuleInterface> CCorrectionModuleHost::module(const QString& moduleId)
{
    TRACE_SCOPE;
    for (const auto& entry : qAsConst(m_modules)) {
        if (entry.first == moduleId)
            return entry.second;
    }
    // An empty pointer for an unknown id, which the callers test.
    return boost::shared_ptr<ICorrectionModuleInterface>();
}

boost::shared_ptr<ICorrectionModuleInterface> CCorrectionModuleHost::currentModule()
{
    return m_currentModule;
}

bool CCorrectionModuleHost::moduleActivity(const QString& moduleId)
{
    const boost::shared_ptr<ICorrectionModuleInterface> found = module(moduleId);
    ASSERT_X_RETURN_VALUE(found, "the module is not registered", false);
    return found->moduleActivity();
}

QString CCorrectionModuleHost::currentCorrectionId()
{
    // CorrectionId::Empty is the same value applyNewState reads as no current correction, so the
    // two agree.
    return m_currentModule ? m_currentModule->id() : CorrectionId::Empty;
}

bool CCorrectionModuleHost::isAnyModuleActive()
{
    // Any module will do, so the modules need no sorting.
    return std::any_of(m_modules.cbegin(), m_modules.cend(), [](const auto& entry) {
        return entry.second->moduleActivity();
    });
}
