#include "undo/cafDeleteUndoCommand.h"

#include "caf/cafFiles.h"
#include "utilsDll/logging.h"

#include <QFile>

namespace {

const char kCafSuffix[] = ".caf";

} // namespace

CCafDeleteUndoCommand::CCafDeleteUndoCommand(const QString& text, const QString& moduleName)
    : CUndoCommand(text), m_moduleName(moduleName)
{
    const QString modulePath = getModulesFolderPath() + moduleName + kCafSuffix;
    const QString backupPath = m_backupFolder.filePath(moduleName + kCafSuffix);
    // The id names files that are deleted and written: it must stay a plain file stem.
    const bool copied = isValidCafFileId(moduleName) && m_backupFolder.isValid() && QFile::copy(modulePath, backupPath);
    ASSERT_X_RETURN(copied, "the module file could not be copied aside");
    m_moduleFilePath = modulePath;
    m_backupFilePath = backupPath;
}

// Also on the first redo, the one of the push, whose state part is skipped:
// the caller has unloaded the module and pushes the command to delete the file.
void CCafDeleteUndoCommand::redo()
{
    if (hasBackup())
        QFile::remove(m_moduleFilePath);
    CUndoCommand::redo();
}

void CCafDeleteUndoCommand::undo()
{
    if (hasBackup()) {
        QFile::remove(m_moduleFilePath);
        QFile::copy(m_backupFilePath, m_moduleFilePath);
    }
    CUndoCommand::undo();
}

bool CCafDeleteUndoCommand::mergeWith(const QUndoCommand* other)
{
    const auto* deletion = dynamic_cast<const CCafDeleteUndoCommand*>(other);
    if (deletion && deletion->m_moduleName == m_moduleName) {
        takeAfterState(deletion);
        return true;
    }
    return CUndoCommand::mergeWith(other);
}
