/*
 * Helpers for file names and paths. They check a name or path for forbidden characters, reserved
 * device names, ".." and over-long parts; compare names case-insensitively; trash files; and empty
 * folders. They also convert a path between raw bytes and a QString without losing bytes that are
 * not valid UTF-8. pathFromNative keeps each such byte as a lone surrogate from U+DC80 to U+DCFF,
 * and nativePath turns those back into the same bytes, so the two form a round trip.
 */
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

// The pattern must match the whole text, ignoring case: "con" and "LPT3" match, while "con.txt"
// and "console" do not.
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

// Either slash separates parts and empty parts are skipped, so "a//b" has two parts.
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

// For a path, the last part is checked too. For example, "dir\\nul" ends in "nul", and "nul"
// matches.
bool namesReservedDevice(const QString& text, bool isPath)
{
    if (reservedDeviceName().match(text).hasMatch())
        return true;
    if (!isPath)
        return false;
    const int separator = qMax(text.lastIndexOf('/'), text.lastIndexOf('\\'));
    return separator >= 0 && reservedDeviceName().match(text.mid(separator + 1)).hasMatch();
}

// For WholePath both names are cleaned first, so "a/./b" and "a/b" compare equal.
QString comparedName(const QFileInfo& info, FileManagement::CompareCondition condition)
{
    switch (condition) {
    case FileManagement::WholePath: return QDir::toNativeSeparators(QDir::cleanPath(info.filePath()));
    case FileManagement::FileName: return info.fileName();
    case FileManagement::BaseName: return info.baseName();
    }
    return QString();
}

// Bytes of the well-formed UTF-8 sequence that starts at `at`; 0 when none starts there.
int utf8SequenceLength(const unsigned char* at, const unsigned char* end)
{
    // Indexed by sequence length: the smallest code point each length may carry, used to reject
    // over-long encodings.
    static const char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const unsigned char lead = *at;
    if (lead < 0x80)
        return 1;
    // Lead bytes 0xC2-0xDF start two-byte sequences, 0xE0-0xEF three, and 0xF0-0xF4 four. Any
    // other byte of 0x80 or more gives 0, as does a sequence cut off by the end.
    const int length = lead >= 0xC2 && lead <= 0xDF ? 2 : (lead & 0xF0) == 0xE0 ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || end - at < length)
        return 0;
    // Keeps the lead byte's payload bits. For example, C3 A9 gives 0x03, then 0x03 << 6 | 0x29 =
    // 0xE9, which is at least 0x80, so 2 is returned.
    char32_t code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((at[i] & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (at[i] & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // Over-long forms, values above U+10FFFF and surrogate code points are all rejected; for
    // example E0 80 80 decodes to 0, below 0x800.
    return code < kSmallest[length] || code > 0x10FFFF || surrogate ? 0 : length;
}

// The first and last of the surrogates that stand for bytes of a name.
constexpr char16_t kFirstByteSurrogate = 0xDC80;
constexpr char16_t kLastByteSurrogate = 0xDCFF;

} // namespace

// A missing path fails without trying to move it.
FileManagement::ErrorCodes moveFileToTrash(const QString& path)
{
    if (!QFile::exists(path))
        return FileManagement::Failure;
    return QFile::moveToTrash(path) ? FileManagement::Success : FileManagement::Failure;
}

bool validateFileName(const QString& text, bool isPath)
{
    // Cleaning comes first, so the checks see the path as it will be used.
    const QString cleaned = QDir::toNativeSeparators(QDir::cleanPath(text));
    if (cleaned.isEmpty() || !withinLengthLimits(cleaned))
        return false;
    if (containsAnyOf(cleaned, isPath ? kForbiddenInPath : kForbiddenInName))
        return false;
    // Cleaning resolves "a/../b" to "b", so any ".." left is a leading one or part of a name such
    // as "a..b"; both are rejected.
    if (cleaned.contains(QLatin1String("..")))
        return false;
    return !namesReservedDevice(cleaned, isPath);
}

bool isEqualFileOrDirNames(const QFileInfo& first, const QFileInfo& second,
                           FileManagement::CompareCondition condition)
{
    return comparedName(first, condition).compare(comparedName(second, condition), Qt::CaseInsensitive) == 0;
}

// Sub-folders are emptied but not removed. Symbolic links are removed rather than followed. The
// walk stops at the first failure. A missing folder, or one with no entries, gives false because
// the result starts false.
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

// Each byte that starts no valid UTF-8 sequence becomes U+DC00 plus the byte. Such bytes are
// always 0x80 or more, so they land in U+DC80 to U+DCFF. For example, the bytes 61 FF give "a"
// followed by U+DCFF.
QString pathFromNative(const QByteArray& bytes)
{
    QString path;
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto* end = begin + bytes.size();
    const unsigned char* run = begin;
    for (const unsigned char* at = begin; at < end;) {
        const int length = utf8SequenceLength(at, end);
        if (length > 0) {
            at += length;
            continue;
        }
        path += QString::fromUtf8(reinterpret_cast<const char*>(run), int(at - run));
        path += QChar(ushort(0xDC00 | *at));
        run = ++at;
    }
    path += QString::fromUtf8(reinterpret_cast<const char*>(run), int(end - run));
    return path;
}

// Reverses pathFromNative: "a" followed by U+DCFF gives the bytes 61 FF, and valid text is written
// as UTF-8.
QByteArray nativePath(const QString& path)
{
    QByteArray bytes;
    int run = 0;
    for (int i = 0; i < path.size(); ++i) {
        const char16_t unit = path.at(i).unicode();
        // A proper surrogate pair is ordinary text and is skipped so that it stays in the UTF-8
        // run.
        if (path.at(i).isHighSurrogate() && i + 1 < path.size() && path.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (unit < kFirstByteSurrogate || unit > kLastByteSurrogate)
            continue;
        bytes += path.mid(run, i - run).toUtf8();
        bytes += char(unit & 0xFF);
        run = i + 1;
    }
    return bytes + path.mid(run).toUtf8();
}

// The replacement character alone is not enough; the name must also fail to be found on disk.
bool hasUnreadableFileName(const QString& path)
{
    return path.contains(QChar::ReplacementCharacter) && !QFile::exists(path);
}

} // namespace ORVO_lmrv2
