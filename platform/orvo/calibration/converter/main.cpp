// Build-time converter: reads the lens data files and writes the calibration
// list database, the built-in calibration modules of the resource bundle and
// the program's local module collection.

#include "LensDataReader.h"
#include "ListDatabaseWriter.h"
#include "ModuleCatalogue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QTextStream>

using namespace Orvo::Calibration;

namespace {

// One static stream on standard error, so every message goes through the same buffer.
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The file is named "<module id>.caf" in `folder`. On failure the path is reported and false is
// returned, and callers stop there.
bool writeModule(const QString& folder, const ModuleEntry& module)
{
    const QString path = QDir(folder).filePath(QString::fromStdString(module.data.moduleId) + ".caf");
    if (writeCafModuleFile(QFile::encodeName(path).toStdString(), module.data))
        return true;
    err() << "cannot write " << path << Qt::endl;
    return false;
}

// Writes every module into the collection and drops module files that the
// data no longer produces.
bool writeCollection(const QString& folder, const ModuleCatalogue& catalogue)
{
    QDir dir(folder);
    // mkpath(".") creates the folder and any missing parents, and it also succeeds when the folder
    // already exists.
    if (!dir.mkpath(QStringLiteral("."))) {
        err() << "cannot create " << folder << Qt::endl;
        return false;
    }
    // Names written in this run. Any other .caf file in the folder is deleted afterwards: with
    // a.caf and b.caf present and only module a produced, b.caf is removed.
    QSet<QString> written;
    for (const ModuleEntry& module : catalogue.modules()) {
        if (!writeModule(folder, module))
            return false;
        written << QString::fromStdString(module.data.moduleId) + ".caf";
    }
    // The sweep runs only after every write succeeded, since a failed write returns early. It
    // touches nothing but files matching *.caf.
    for (const QString& name : dir.entryList({QStringLiteral("*.caf")}, QDir::Files))
        if (!written.contains(name))
            dir.remove(name);
    return true;
}

// Writes only the modules whose lens number is pinned, and fails when the catalogue lacks any
// pinned number.
bool writeBuiltInModules(const QString& folder, const ModuleCatalogue& catalogue)
{
    if (!QDir(folder).mkpath(QStringLiteral("."))) {
        err() << "cannot create " << folder << Qt::endl;
        return false;
    }
    // Each written module removes its number from this set, so whatever remains afterwards is a
    // pinned calibration the data did not produce.
    QSet<unsigned> pinned;
    for (const auto& pin : ModuleCatalogue::pinnedLensNumbers())
        pinned << pin.second;
    for (const ModuleEntry& module : catalogue.modules()) {
        // remove is true only the first time a number is seen. A module that is not pinned is
        // skipped, and a second module with an already-removed number is not written.
        if (pinned.remove(module.lensNumber) && !writeModule(folder, module))
            return false;
    }
    if (!pinned.isEmpty()) {
        err() << "the lens data lack " << pinned.size() << " of the built-in modules" << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

// Exit code 2 means a required option is missing, 1 means a read or write failed, 0 means success.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Converts lens data into calibration modules."));
    parser.addHelpOption();
    const QCommandLineOption lensData(QStringLiteral("lens-data"), QStringLiteral("Folder of lens data files."),
                                      QStringLiteral("folder"));
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("List database to write."),
                                  QStringLiteral("file"));
    const QCommandLineOption builtIn(QStringLiteral("built-in"),
                                     QStringLiteral("Folder for the built-in modules."), QStringLiteral("folder"));
    const QCommandLineOption collection(QStringLiteral("collection"),
                                        QStringLiteral("Folder of the local module collection."),
                                        QStringLiteral("folder"));
    // This option has a default value, so it is the one option left out of the required check
    // below.
    const QCommandLineOption version(QStringLiteral("list-version"), QStringLiteral("Version of the list."),
                                     QStringLiteral("version"), QStringLiteral("10.0.0.1"));
    parser.addOptions({lensData, list, builtIn, collection, version});
    parser.process(app);
    // QCommandLineParser does not make options mandatory, so each one the run needs is checked
    // here.
    for (const QCommandLineOption& required : {lensData, list, builtIn, collection}) {
        if (!parser.isSet(required)) {
            err() << "missing --" << required.names().first() << Qt::endl;
            return 2;
        }
    }

    LensData data;
    LensDataReader reader;
    if (!reader.readFolder(parser.value(lensData), data)) {
        err() << reader.errorText() << Qt::endl;
        return 1;
    }
    ModuleCatalogue catalogue;
    // build reports nothing back. Lens entries it skips land in warnings(), which the summary
    // counts.
    catalogue.build(data);

    ListDatabaseWriter writer;
    if (!writer.write(parser.value(list), parser.value(version), catalogue)) {
        err() << writer.errorText() << Qt::endl;
        return 1;
    }
    // The list database is written first, then the built-in modules, then the collection. The ||
    // stops at the first failure, so a failed built-in write leaves the collection untouched.
    if (!writeBuiltInModules(parser.value(builtIn), catalogue) ||
        !writeCollection(parser.value(collection), catalogue))
        return 1;

    // One row per module and body it fits, the same count as the list rows.
    int rows = 0;
    for (const ModuleEntry& module : catalogue.modules())
        rows += module.bodies.size();
    QTextStream(stdout) << "calibration list: " << catalogue.makers().size() << " makers, "
                        << catalogue.bodies().size() << " bodies, " << catalogue.modules().size() << " modules, "
                        << rows << " rows; " << catalogue.warnings().size() << " lens data entries skipped" << Qt::endl;
    return 0;
}
