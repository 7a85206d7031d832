#pragma once

#include "undo/undoCommand.h"

#include <QTemporaryDir>

// The deletion of a calibration-module file as a step: the file is copied
// aside when the command is built (while it still exists), removed on redo
// and put back on undo. Each command keeps its copy in a private temporary
// folder of its own, removed with the command, so two deletions never share
// a backup. Without a copy the command restores states only.
class CCafDeleteUndoCommand : public CUndoCommand
{
public:
    // `moduleName` is the module's id, the stem of its file name.
    CCafDeleteUndoCommand(const QString& text, const QString& moduleName);

    void undo() override;
    void redo() override;
    int id() const override { return 5; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    bool hasBackup() const { return !m_moduleFilePath.isEmpty() && !m_backupFilePath.isEmpty(); }

    QString m_moduleName;
    QString m_moduleFilePath;
    QString m_backupFilePath;
    QTemporaryDir m_backupFolder;
};
