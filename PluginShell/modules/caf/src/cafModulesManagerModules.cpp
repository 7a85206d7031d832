// Loading and unloading the module of the current picture, and what the
// list database tells about modules.

#include "caf/cafModulesManager.h"

#include "caf/cafFiles.h"
#include "cafModulesManagerPrivate.h"

#include "caf/calibrationChooser.h"
#include "interfaces/IProcessEngine.h"

#include "utilsDll/logging.h"

namespace {

QString textOf(const Orvo::Dictionary& info, const char* key)
{
    return QString::fromStdString(info.GetValueForKey(key).AsString());
}

unsigned int moduleNumberOf(const QString& cid, bool* parsed)
{
    // Only the module number is wanted; parsed reports whether the id could be read.
    unsigned int number = 0;
    *parsed = Orvo::CAFList::ParseCAFId(cid.toStdString(), &number, nullptr, 0, nullptr);
    return number;
}

} // namespace

void CAFModulesManager::loadCalibrationModule(const QString& cid)
{
    TRACE_SCOPE;
    // An empty id is a silent no-op. This is also how an unmatched choice from
    // showCalibrationModulesDialog ends.
    if (!m_private || !m_private->picture || cid.isEmpty())
        return;
    // Ids come from dialogs, state blobs, scripts and servers: only a module id names a file.
    ASSERT_X_RETURN(isValidCafFileId(cid), "not a module id");
    // The load runs inside the engine's calibration change. currentModule is read right after, so
    // a module counts as loaded only when the loader's signal was handled during the call.
    changeModule([this, &cid] { m_private->loader.loadModule(m_private->picture, cid); });
    if (!m_private->currentModule)
        return;
    // The id is recorded only on success. On failure onCalibrationModuleLoaded(nullptr) has
    // already cleared it and marked the picture as having no matching modules.
    m_private->currentModuleId = cid;
    emit arbitraryAvailableCalibrationModuleLoaded(true);
}

void CAFModulesManager::unloadCalibrationModule()
{
    // Without a process engine nothing is changed, not even the module held here.
    if (!m_processEngine)
        return;
    changeModule([this] {
        m_processEngine->removeCalibrationProfile();
        if (m_private) {
            dropModule();
            m_private->noModuleAvailable = false;
        }
    });
}

void CAFModulesManager::changeModule(const std::function<void()>& change)
{
    if (m_processEngine)
        m_processEngine->changeCalibration(change);
    else
        change();
}

// The engine's agent holds a reference of its own to the module it was given,
// so a module replaced or released here is never released under a render.
void CAFModulesManager::onCalibrationModuleLoaded(Orvo::CalibrationModule* module)
{
    // After finalize no one would own the module, so its reference is released at once.
    if (!m_private) {
        if (module)
            module->Release();
        return;
    }
    // The previous module's reference is released before the new one is kept; the id is cleared
    // with it.
    releaseCurrentModule();
    m_private->currentModule = module;
    if (!module)
        m_private->hasMatchingModules = false;
}

void CAFModulesManager::releaseCurrentModule()
{
    if (m_private->currentModule)
        m_private->currentModule->Release();
    m_private->currentModule = nullptr;
    m_private->currentModuleId.clear();
}

void CAFModulesManager::dropModule()
{
    {
        // Blocks any loaded signal while the loader forgets its request, so no module can arrive
        // after the drop.
        const QSignalBlocker blocker(&m_private->loader);
        m_private->loader.clear();
    }
    releaseCurrentModule();
}

Orvo::CalibrationModule* CAFModulesManager::currentCalibrationModule() const
{
    return m_private ? m_private->currentModule : nullptr;
}

QString CAFModulesManager::currentLoadedCafId() const
{
    return m_private ? m_private->currentModuleId : QString();
}

int CAFModulesManager::showCalibrationModulesDialog()
{
    if (!m_private || !m_private->picture)
        return 0;
    ASSERT_X_RETURN_VALUE(m_chooser, "no one to ask for a module", 0);
    QString chosen;
    // The chooser is offered the candidate cids. The choice is mapped to the best installed id
    // with the same module number, and an empty mapping loads nothing.
    const int result = m_chooser->chooseModule(candidateModuleIds(), &chosen);
    if (!chosen.isEmpty())
        loadCalibrationModule(getBestInstalledCafId(chosen, getInstalledCafIds()));
    return result;
}

bool CAFModulesManager::isModuleUpdateAvailable(const QString& cid) const
{
    ASSERT_X_RETURN_VALUE(!cid.isEmpty(), "no module id", false);
    // A prefix match counts as installed; for example, cid "C1576a" matches "C1576a_000.caf". The
    // list then decides whether that module is out of date.
    for (const QString& name : getInstalledCafFiles()) {
        if (name.startsWith(cid))
            return m_private && lists().list.IsProfileOutOfDate(cid.toStdString());
    }
    // With no file of that prefix, the result is true whenever another installed id has the same
    // module number.
    return !getBestInstalledCafId(cid, getInstalledCafIds()).isEmpty();
}

QString CAFModulesManager::moduleDescription(const QString& cid) const
{
    if (cid.isEmpty() || !m_private)
        return QString();
    const std::string normalized = Orvo::CAFList::NormalizeCAFId(cid.toStdString());
    // An empty normalized id means the text is not a module id.
    if (normalized.empty())
        return QString();
    return textOf(lists().moduleDatabase.GetModuleInfo(normalized), Orvo::kModuleDescription);
}

QPair<QString, QString> CAFModulesManager::bodyAndLensNames(const QString& cid) const
{
    if (cid.isEmpty() || !m_private)
        return {};
    const Orvo::Dictionary info = lists().moduleDatabase.GetModuleInfo(cid.toStdString());
    return {textOf(info, Orvo::kModuleBodyBrand) + " " + textOf(info, Orvo::kModuleBodyName),
            textOf(info, Orvo::kModuleLensName)};
}

QPair<QString, QString> CAFModulesManager::bodyAndLensNamesForModule(Orvo::CalibrationModule* module) const
{
    if (!module)
        return {};
    const QString moduleId = QString::fromStdString(module->GetModuleID());
    bool parsed = false;
    const unsigned int number = moduleNumberOf(moduleId, &parsed);
    // A module of the same number among the picture's matching ids is preferred, since its id
    // names the picture's body. Otherwise the module's own id is used.
    if (parsed) {
        // The matching id of the same module names the body of the picture.
        for (const QString& matching : matchingModuleIds()) {
            bool matchingParsed = false;
            if (moduleNumberOf(matching, &matchingParsed) == number && matchingParsed)
                return bodyAndLensNames(QString::fromStdString(Orvo::CAFList::NormalizeCAFId(matching.toStdString())));
        }
    }
    return bodyAndLensNames(moduleId);
}
