#include "utilsDll/fileUtilities.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace ORVO_lmrv2 {

namespace {

const int kMaxPathLength = 32766;
const int kMaxComponentLength = 260;
const QString kForbiddenInName = QStringLiteral("<>:\"|?*/\\");
const QString kForbiddenInPath = QStringLiteral("<>\"|?*");

const QRegularExpression& reservedDeviceName()
{
    static const QRegularExpression pattern(
        "^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$", QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

bool containsAnyOf(const QString& text, const QString& characters)
{
    for (const QChar character : characters) {
        if (text.contains(character))
            return true;
    }
    return false;
}

bool withinLengthLimits(const QString& text)
{
    if (text.size() > kMaxPathLength)
        return false;
    const QStringList components = text.split(QRegularExpression("[/\\\\]"), Qt::SkipEmptyParts);
    for (const QString& component : components) {
        if (component.size() > kMaxComponentLength)
            return false;
    }
    return true;
}

bool namesReservedDevice(const QString& text, bool isPath)
{
    if (reservedDeviceName().match(text).hasMatch())
        return true;
    if (!isPath)
        return false;
    const int separator = qMax(text.lastIndexOf('/'), text.lastIndexOf('\\'));
    return separator >= 0 && reservedDeviceName().match(text.mid(separator + 1)).hasMatch();
}

QString comparedName(const QFileInfo& info, FileManagement::CompareCondition condition)
{
    switch (condition) {
    case FileManagement::WholePath: return QDir::toNativeSeparators(QDir::cleanPath(info.filePath()));
    case FileManagement::FileName: return info.fileName();
    case FileManagement::BaseName: return info.baseName();
    }
    return QString();
}

} // namespace

FileManagement::ErrorCodes moveFileToTrash(const QString& path)
{
    if (!QFile::exists(path))
        return FileManagement::Failure;
    return QFile::moveToTrash(path) ? FileManagement::Success : FileManagement::Failure;
}

bool validateFileName(const QString& text, bool isPath)
{
    const QString cleaned = QDir::toNativeSeparators(QDir::cleanPath(text));
    if (cleaned.isEmpty() || !withinLengthLimits(cleaned))
        return false;
    if (containsAnyOf(cleaned, isPath ? kForbiddenInPath : kForbiddenInName))
        return false;
    if (cleaned.contains(QLatin1String("..")))
        return false;
    return !namesReservedDevice(cleaned, isPath);
}

bool isEqualFileOrDirNames(const QFileInfo& first, const QFileInfo& second,
                           FileManagement::CompareCondition condition)
{
    return comparedName(first, condition).compare(comparedName(second, condition), Qt::CaseInsensitive) == 0;
}

bool removeDirectoryContent(const QString& folder)
{
    const QDir directory(folder);
    if (!directory.exists())
        return false;
    const QFileInfoList entries = directory.entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::DirsFirst | QDir::Name);
    bool result = false;
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            result = removeDirectoryContent(entry.filePath());
        else
            result = QFile::remove(entry.filePath());
        if (!result)
            return false;
    }
    return result;
}

} // namespace ORVO_lmrv2
