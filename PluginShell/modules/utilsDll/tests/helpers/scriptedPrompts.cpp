/*
 * Answers each prompt a test script can call by passing it to the shell's message boxes or native
 * file dialogs. Each call uses a fixed title, text and filter and no parent window. The dialog's
 * answer goes back to the script, changed only where its type must change.
 */
#include "scriptedPrompts.h"

#include "utilsDll/messageBox.h"
#include "utilsDll/nativeDialogs.h"

using ORVO_lmrv2::CMessageBox;
using ORVO_lmrv2::CNativeDialogs;

int ScriptedPrompts::askYesNo()
{
    // Yes is the default button. The returned int is whatever yesNoMessage gives back.
    return CMessageBox::yesNoMessage(nullptr, "Question", "Keep going?", QMessageBox::Yes);
}

QVariantList ScriptedPrompts::askYesNoWithCheckBox(bool initiallyChecked)
{
    const CMessageBox::CheckedAnswer answer = CMessageBox::yesNoMessageWithCheckBox(
        nullptr, "Question", "Keep going?", "Do not ask again", initiallyChecked, QMessageBox::Yes);
    // The answer pair becomes a two-item list, so the script gets the button code as an int first
    // and the checkbox state second.
    return {int(answer.first), answer.second};
}

int ScriptedPrompts::askSaveDiscardCancel()
{
    // Save is the default button. The returned int can be compared with the SaveAnswer numbers the
    // tests queue.
    return CMessageBox::saveDiscardCancelMessage(nullptr, "Unsaved changes", "Save the picture?", QMessageBox::Save);
}

bool ScriptedPrompts::askRotate()
{
    return CMessageBox::rotateQuestion(nullptr, "Rotate", "Rotate the picture?");
}

int ScriptedPrompts::showWarning(const QString& text)
{
    // Offers Ok and Cancel, with Cancel as the default. The caller's text is shown as given.
    return CMessageBox::warning(nullptr, "Warning", text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
}

QString ScriptedPrompts::askOpenFileName()
{
    // Each file dialog returns the dialog's answer unchanged.
    return CNativeDialogs::getInstance()->getOpenFileName(nullptr, "Open", QString(), "Pictures (*.jpg *.tif)");
}

QStringList ScriptedPrompts::askOpenFileNames()
{
    return CNativeDialogs::getInstance()->getOpenFileNames(nullptr, "Open", QString(), "Pictures (*.jpg *.tif)");
}

QString ScriptedPrompts::askSaveFileName()
{
    return CNativeDialogs::getInstance()->getSaveFileName(nullptr, "Save", QString(), "Pictures (*.jpg *.tif)");
}

QString ScriptedPrompts::askFolder()
{
    return CNativeDialogs::getInstance()->getExistingDirectory(nullptr, "Folder", QString());
}
