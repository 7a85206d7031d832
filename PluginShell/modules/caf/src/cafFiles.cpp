#include "caf/cafFiles.h"

#include "Orvo/CAFList.h"
#include "utilsDll/appFolders.h"
#include "utilsDll/sharedConstants.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <ctime>
#include <map>
#include <mutex>

#include <sys/stat.h>

namespace {

const char kCafSuffix[] = ".caf";

// A folder's listing, valid while the folder is the same one, changed last
// at the same time.
struct FolderListing
{
    dev_t device = 0;
    ino_t inode = 0;
    timespec changed{};
    QStringList names;

    bool describes(const struct stat& folder) const
    {
        return device == folder.st_dev && inode == folder.st_ino && changed.tv_sec == folder.st_mtim.tv_sec &&
               changed.tv_nsec == folder.st_mtim.tv_nsec;
    }
};

// A change of the folder's entries within this time of its listing may
// carry the same time stamp (the file system's clock is coarse): such a
// listing is not kept.
constexpr time_t kSettledSeconds = 2;

bool settled(const struct stat& folder)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return folder.st_mtim.tv_sec + kSettledSeconds < now.tv_sec;
}

// The names of the module files of one folder, in the order the file system
// lists them. The program's collection holds more than a thousand, and the
// settings ask at every change of a correction: a listing is kept until the
// folder's entries change.
QStringList cafFilesIn(const QString& folder)
{
    struct stat status{};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return {};
    static std::mutex guard;
    static std::map<QString, FolderListing> listings;
    {
        const std::lock_guard<std::mutex> lock(guard);
        const auto kept = listings.find(folder);
        if (kept != listings.end() && kept->second.describes(status))
            return kept->second.names;
    }
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*.caf")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    const std::lock_guard<std::mutex> lock(guard);
    if (settled(status))
        listings[folder] = FolderListing{status.st_dev, status.st_ino, status.st_mtim, names};
    else
        listings.erase(folder);
    return names;
}

struct ParsedCafId
{
    bool valid = false;
    unsigned int number = 0;
    QString text;
    unsigned int version = 0;
};

ParsedCafId parseCafId(const QString& cid)
{
    ParsedCafId parsed;
    char text[100] = {};
    parsed.valid = Orvo::CAFList::ParseCAFId(cid.toStdString(), &parsed.number, text, sizeof text, &parsed.version);
    parsed.text = QString::fromLatin1(text);
    return parsed;
}

} // namespace

QString getModulesFolderPath()
{
    const QString dataLocation = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString folder = dataLocation + "/../../Orvo_Labs/" + ORVO_lmrv2::kProductName + QDir::separator()
                           + "Modules";
    return QDir::toNativeSeparators(QDir(folder).absolutePath() + QDir::separator());
}

QString getListDatabasePath()
{
    return getModulesFolderPath() + "CAFList100.db";
}

QString getTemporaryListDatabasePath()
{
    return getModulesFolderPath() + "TmpCAFList.db";
}

QString getProgramModulesFolderPath()
{
    return ORVO_lmrv2::getOrvoDataDir() + "calibration" + QDir::separator() + "Modules" + QDir::separator();
}

bool isValidCafFileId(const QString& cid)
{
    static const QRegularExpression fileId(QStringLiteral("^C\\d+[A-Za-z]*_\\d+$"));
    return fileId.match(cid).hasMatch();
}

QStringList getInstalledCafFiles()
{
    QStringList installed = cafFilesIn(getModulesFolderPath());
    const QSet<QString> userFiles(installed.begin(), installed.end());
    for (const QString& name : cafFilesIn(getProgramModulesFolderPath())) {
        if (!userFiles.contains(name))
            installed.append(name);
    }
    return installed;
}

QStringList getInstalledCafIds()
{
    QStringList ids;
    for (const QString& name : getInstalledCafFiles())
        ids.append(name.left(name.size() - 4));
    return ids;
}

QStringList getInstalledCafFilePaths(const QString& cid)
{
    QStringList paths;
    if (!isValidCafFileId(cid))
        return paths;
    for (const QString& folder : {getModulesFolderPath(), getProgramModulesFolderPath()}) {
        const QString path = folder + cid + kCafSuffix;
        if (QFile::exists(path))
            paths.append(path);
    }
    return paths;
}

QString getBestInstalledCafId(const QString& cid, const QStringList& installedIds)
{
    const ParsedCafId wanted = parseCafId(cid);
    if (!wanted.valid)
        return QString();
    QString best;
    ParsedCafId bestParsed;
    for (const QString& installed : installedIds) {
        const ParsedCafId parsed = parseCafId(installed);
        if (!parsed.valid || parsed.number != wanted.number)
            continue;
        // A greater version wins even with a smaller text part.
        if (best.isEmpty() || parsed.text > bestParsed.text || parsed.version > bestParsed.version) {
            best = installed;
            bestParsed = parsed;
        }
    }
    return best;
}
