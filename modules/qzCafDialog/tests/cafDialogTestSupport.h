#pragma once

// What the tests of the calibration-module dialogs share: the module server
// setting, a module version newer than the program's collection holds, and
// running a dialog that a test answers once it shows.

#include "qzCafDialog/cafDialog.h"

#include "caf/cafFiles.h"
#include "caf/cafModulesManager.h"
#include "modalDialogWatcher.h"
#include "scriptedAnswers.h"

#include <QCoreApplication>

#include <functional>

inline constexpr char kModuleServerKey[] = "OnlineServices/ModuleServerUrl";
// A newer version of a module of the program's collection.
inline constexpr char kNewerVersion[] = "C71018a_001";

// Where a module of that id is installed in the user's folder.
inline QString userModuleFile(const QString& cid)
{
    return getModulesFolderPath() + cid + ".caf";
}

// Runs the dialog; `action` runs once it shows and its event loop turns.
inline int execDriven(CCafDialog& dialog, const std::function<void()>& action)
{
    ModalDialogWatcher watcher([&](QWidget*) { action(); });
    return dialog.exec();
}

// The program's names, so the module folders are the program's; prompts are
// answered from the test's script folder; the manager has its list.
inline bool prepareCafDialogTests(const QString& scriptFolder)
{
    QCoreApplication::setOrganizationName("Orvo Labs");
    QCoreApplication::setApplicationName("Orvo Lumaro 2");
    return answerPromptsFromTheTest(scriptFolder) && CAFModulesManager::initialize();
}
