/*
 * Writes the exit code, either as plain decimal or as a one-line XML document, through QSaveFile,
 * and removes result files left by earlier runs.
 */
#include "exitFiles.h"

#include <QFile>
#include <QSaveFile>

namespace {

bool writeAtomically(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    // QSaveFile remembers a failed write and then fails the commit, so this return value covers
    // both steps; on failure the target file is left as it was.
    return file.commit();
}

} // namespace

bool writeExitCodeFile(const QString& path, int exitCode)
{
    return writeAtomically(path, QByteArray::number(exitCode));
}

bool writeResultXmlFile(const QString& path, int exitCode)
{
    const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>")
                        + QStringLiteral("<root><exitCode>%1</exitCode></root>").arg(exitCode);
    return writeAtomically(path, xml.toUtf8());
}

void removeStaleResultFile(const QString& path)
{
    // An empty path means no result file was requested.
    if (!path.isEmpty() && QFile::exists(path))
        QFile::remove(path);
}
