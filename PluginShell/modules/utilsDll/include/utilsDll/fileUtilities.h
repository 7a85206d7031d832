#pragma once

#include "utilsDll/utilsDllExport.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <string>

namespace ORVO_lmrv2 {

namespace FileManagement {
enum ErrorCodes { Success = 0, Failure = 2 };
// What isEqualFileOrDirNames compares.
enum CompareCondition { WholePath = 0, FileName = 1, BaseName = 2 };
} // namespace FileManagement

// Writes the files into a new zip archive.
UTILSDLL_EXPORT bool CompressFiles(const QStringList& files, const QString& archivePath);

// Settings key of the most bytes one extraction writes (2 GiB unless set).
inline constexpr const char kZipExtractMaxBytesKey[] = "zipExtractMaxBytes";
inline constexpr qint64 kZipExtractMaxBytesDefault = qint64(2) << 30;
// An entry that expands more than this many times its packed size is taken
// for a decompression bomb.
inline constexpr qint64 kZipMaximumRatio = 1000;

// Extracts the whole archive into the target folder, which is created when
// missing. Nothing is written outside that folder: an entry that is absolute,
// that leaves the folder, or that is a link is refused and counts as a failure.
// Archives come from outside: extraction stops, and fails, once it would
// write more than the extraction limit in all or an entry expands past the
// ratio limit; extracted files get the archive's permission bits for their
// owner only. True only when every entry was extracted.
UTILSDLL_EXPORT bool DecompressFiles(const QString& archivePath, const QString& targetFolder);

// Moves the file to the user's trash.
UTILSDLL_EXPORT FileManagement::ErrorCodes moveFileToTrash(const QString& path);

// Whether the text can be used as a file name (or, with `isPath`, as a path)
// on Windows: length limits, forbidden characters, "..", reserved device names.
UTILSDLL_EXPORT bool validateFileName(const QString& text, bool isPath);

// Compares two names without regard to letter case: the whole cleaned path,
// the file name or the base name (up to the first ".").
UTILSDLL_EXPORT bool isEqualFileOrDirNames(const QFileInfo& first, const QFileInfo& second,
                                           FileManagement::CompareCondition condition);

// A file name is bytes; Qt reads it as UTF-8 and turns each byte that is no UTF-8 (a name from
// an old card or archive) into U+FFFD, which nothing turns back. pathFromNative keeps such a
// byte as the unpaired surrogate U+DC00 + byte, which no UTF-8 text can hold, and nativePath
// turns it back: every name survives the way there and back.
UTILSDLL_EXPORT QString pathFromNative(const QByteArray& bytes);
UTILSDLL_EXPORT QByteArray nativePath(const QString& path);
// Whether bytes of the file's name were lost on its way into the path (Qt's own file dialogs and
// dropped links decode names so): the path holds U+FFFD and names no file.
UTILSDLL_EXPORT bool hasUnreadableFileName(const QString& path);

// Removes every file below the folder and keeps the folders. Links are
// removed as links, never followed. False for a missing folder, and for an
// empty folder anywhere on the way.
UTILSDLL_EXPORT bool removeDirectoryContent(const QString& folder);

} // namespace ORVO_lmrv2

// The same extraction for callers that hold wide texts.
extern "C" UTILSDLL_EXPORT bool DecompressFiles(const std::wstring& archivePath, const std::wstring& targetFolder);
