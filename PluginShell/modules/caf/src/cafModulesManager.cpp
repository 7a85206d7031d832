#include "caf/cafModulesManager.h"

#include "caf/cafFiles.h"

#include "Orvo/CAFList.h"
#include "Orvo/CalibrationModule.h"
#include "Orvo/CalibrationModuleDatabase.h"

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

struct CAFModulesManager::PrivateData
{
    Orvo::CAFList list{std::string()};
    Orvo::CalibrationModuleDatabase moduleDatabase;
    Orvo::CalibrationModule* currentModule = nullptr;
    bool hasMatchingModules = false;
    OrvoImagePtr picture;

    ~PrivateData()
    {
        if (currentModule)
            currentModule->Release();
    }
};

namespace {

const char kBuiltInListDatabase[] = ":/caf/CAFList100.db";
const char* const kBuiltInModules[] = {"C15515a_000.caf", "C1576a_000.caf"};

bool makeModulesFolder()
{
    return QDir().mkpath(getModulesFolderPath());
}

} // namespace

CAFModulesManager* CAFModulesManager::instance()
{
    static CAFModulesManager manager;
    return &manager;
}

CAFModulesManager::~CAFModulesManager()
{
    delete m_private;
}

bool CAFModulesManager::initialize()
{
    CAFModulesManager* manager = instance();
    delete manager->m_private;
    manager->m_private = new PrivateData();

    const QString listPath = getListDatabasePath();
    if (!QFile::exists(listPath) && (!makeModulesFolder() || !QFile::copy(kBuiltInListDatabase, listPath)))
        return false;
    if (makeModulesFolder()) {
        // Installed modules are never overwritten: a copy onto an existing file fails.
        for (const char* module : kBuiltInModules)
            QFile::copy(QString(":/caf/") + module, getModulesFolderPath() + module);
    }

    const std::string path = listPath.toUtf8().constData();
    manager->m_private->list.LoadDB(path);
    return manager->m_private->moduleDatabase.Load(path);
}

bool CAFModulesManager::finalize()
{
    CAFModulesManager* manager = instance();
    if (manager->m_private)
        manager->m_private->list.UnloadDB();
    delete manager->m_private;
    manager->m_private = nullptr;
    return true;
}

void CAFModulesManager::setImage(OrvoImagePtr picture)
{
    reset();
    if (!picture || !m_private)
        return;
    m_private->picture = picture;
    m_private->hasMatchingModules = !matchingModuleIds().isEmpty();
}

void CAFModulesManager::reset()
{
    if (!m_private)
        return;
    if (m_private->currentModule)
        m_private->currentModule->Release();
    m_private->currentModule = nullptr;
    m_private->hasMatchingModules = false;
    m_private->picture.reset();
}

Orvo::CalibrationModule* CAFModulesManager::currentCalibrationModule() const
{
    return m_private ? m_private->currentModule : nullptr;
}

bool CAFModulesManager::hasMatchingModules() const
{
    return m_private && m_private->hasMatchingModules;
}

QStringList CAFModulesManager::matchingModuleIds() const
{
    if (!m_private || !m_private->picture)
        return QStringList();
    std::vector<std::string> ids;
    m_private->list.GetMatchingModules(m_private->picture->getExif(), &ids);
    QStringList matching;
    for (const std::string& id : ids)
        matching.append(QString::fromStdString(id));
    return matching;
}
