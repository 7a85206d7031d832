#include "desktopRecentFiles.h"

#include "desktopListUpdate.h"

#include "utilsDll/fileUtilities.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const char kListFileName[] = "/recently-used.xbel";

// How the desktop starts this program on a file: its command, quoted for the shell.
QString execLine()
{
    QString command = QFileInfo(QCoreApplication::applicationFilePath()).fileName() + QStringLiteral(" %u");
    command.replace('\'', QLatin1String("'\\''"));
    return '\'' + command + '\'';
}

// The file's URI: the bytes by which the file system names it (not always
// UTF-8), percent-encoded.
QByteArray fileUri(const QString& path)
{
    const QByteArray bytes = ORVO_lmrv2::nativePath(QFileInfo(path).absoluteFilePath());
    return "file://" + bytes.toPercentEncoding("/!$&'()*+,;=:@");
}

} // namespace

DesktopRecentFiles::DesktopRecentFiles()
{
    m_updates.setMaxThreadCount(1);
}

DesktopRecentFiles::~DesktopRecentFiles()
{
    m_updates.waitForDone();
}

void DesktopRecentFiles::addPicture(const QString& path)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (folder.isEmpty())
        return;
    DesktopVisit visit;
    visit.fileUri = fileUri(path);
    visit.path = path;
    visit.time = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    visit.application = QCoreApplication::applicationName();
    visit.exec = execLine();
    m_updates.start([folder, visit] {
        if (QDir().mkpath(folder))
            noteVisitInDesktopList(folder + kListFileName, visit);
    });
}
