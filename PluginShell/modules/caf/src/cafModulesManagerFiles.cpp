// The built-in list database and modules, the set-up of the user's folder and
// of the lists, and the module files of that folder that test scripts add and
// remove.

#include "caf/cafModulesManager.h"

#include "caf/cafFiles.h"
#include "cafLists.h"

#include <QDir>
#include <QFile>

namespace {

// A Qt resource. It is copied into the user's folder only when that folder has no list database.
const char kBuiltInListDatabase[] = ":/caf/CAFList100.db";
// Copied at every set-up; a module already present stays as it is.
const char* const kBuiltInModules[] = {"C15515a_000.caf", "C1576a_000.caf"};

bool makeModulesFolder()
{
    return QDir().mkpath(getModulesFolderPath());
}

// A name that stays inside the folder it is given for.
bool isPlainFileName(const QString& name)
{
    // For example, "../x.caf" and "sub\\x.caf" are refused, so addCafModule writes only directly
    // into the modules folder.
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\');
}

bool deleteFile(const QString& path, QFile::Permissions permissions)
{
    // The permissions are widened first so that a read-only file can still be removed. A failure
    // here is ignored, and only the removal's result counts.
    QFile::setPermissions(path, QFile::permissions(path) | permissions);
    return QFile::remove(path);
}

bool copyBuiltInListDatabase()
{
    return makeModulesFolder() && QFile::copy(kBuiltInListDatabase, getListDatabasePath());
}

// Installed modules are never overwritten: a copy onto an existing file fails.
bool copyBuiltInModules()
{
    if (!makeModulesFolder())
        return false;
    bool copied = true;
    for (const char* module : kBuiltInModules)
        copied = QFile::copy(QString(":/caf/") + module, getModulesFolderPath() + module) && copied;
    return copied;
}

} // namespace

// May run off the GUI thread. The database is ensured first, then the modules (their result is not
// checked), then a pending downloaded list is moved in, so the load below reads the newest list.
// Null means there is no database or the module database did not load.
std::shared_ptr<CafLists> CAFModulesManager::setUpLists()
{
    if (!QFile::exists(getListDatabasePath()) && !copyBuiltInListDatabase())
        return nullptr;
    copyBuiltInModules();
    if (isListReplacementPending())
        replaceListDatabase();
    auto lists = std::make_shared<CafLists>();
    const std::string path = getListDatabasePath().toStdString();
    lists->list.LoadDB(path);
    return lists->moduleDatabase.Load(path) ? lists : nullptr;
}

bool CAFModulesManager::isCafModuleRemovable(const QString& cid) const
{
    // Only the user's folder counts, so modules of the program folder are never removable.
    return isValidCafFileId(cid) && QFile::exists(getModulesFolderPath() + cid + ".caf");
}

bool CAFModulesManager::removeCafModule(const QString& cid)
{
    return isCafModuleRemovable(cid) && deleteFile(getModulesFolderPath() + cid + ".caf", QFile::WriteOwner);
}

bool CAFModulesManager::removeCafModules()
{
    const QDir folder(getModulesFolderPath());
    bool removed = true;
    // Clears every .caf file of the user's folder and leaves the program folder as it is. Every
    // file is tried, and the result is false if any removal fails.
    for (const QString& name : folder.entryList({"*.caf"}, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted))
        removed = deleteFile(folder.filePath(name), QFile::ReadUser | QFile::WriteUser) && removed;
    return removed;
}

bool CAFModulesManager::addCafModule(const QString& path, const QString& name)
{
    // QFile::copy does not overwrite, so a name already installed fails.
    return isPlainFileName(name) && QFile::copy(path, getModulesFolderPath() + name);
}

bool CAFModulesManager::addCafModules(const QString& folder)
{
    const QDir source(folder);
    bool added = true;
    // Every entry named *.caf is tried, and the result is false if any copy fails.
    for (const QString& name : source.entryList({"*.caf"}, QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted))
        added = addCafModule(source.filePath(name), name) && added;
    return added;
}
