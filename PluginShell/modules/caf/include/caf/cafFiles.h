#pragma once

#include <QString>
#include <QStringList>

// Where calibration modules and their list database lie, which modules are
// installed and which installed version of a module is taken.
//
// Modules are installed in two folders: the user's Modules folder (built-in
// and downloaded modules, writable) and the program's own collection
// ("calibration/Modules" in the program folder, read only), which holds a
// module for every calibrated lens so that the correction works offline. A
// module file is named by its id: "<id>.caf". A file in the user's folder
// comes before one of the same name in the program's collection.

// The user's Modules folder, with a trailing separator.
QString getModulesFolderPath();
QString getListDatabasePath();
// Where a newer list database is downloaded before it takes the list's place.
QString getTemporaryListDatabasePath();
// The program's collection of modules, with a trailing separator.
QString getProgramModulesFolderPath();

// Whether the id has the form of a module id ("C1576a_000"): only such an id
// names a module file or a download address, so that neither can leave its
// folder.
bool isValidCafFileId(const QString& cid);

// Names ("<id>.caf") of the installed module files: those of the user's
// folder, then those of the program's collection that the user's folder does
// not hold.
QStringList getInstalledCafFiles();
// The same without the ".caf" ending.
QStringList getInstalledCafIds();
// Paths of the installed files of the module id, the user's first; none for
// an id that cannot name a file.
QStringList getInstalledCafFilePaths(const QString& cid);

// The installed version of the same module as cid that is taken: among the
// installed ids of cid's module number, the one with the greatest text part
// or the greatest version; empty when none, or when cid is no module id.
QString getBestInstalledCafId(const QString& cid, const QStringList& installedIds);
