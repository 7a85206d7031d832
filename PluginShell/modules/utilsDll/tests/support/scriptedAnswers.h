#pragma once

// Message boxes and file dialogs answered by the test itself through the test
// harness: no box waits for a user, standard boxes are only recorded and
// questions take the answers the test queued.

#include "quietScript.h"

#include "utilsDll/messageBox.h"
#include "utilsDll/nativeDialogs.h"
#include "utilsDll/scripting.h"

#include <QDir>

// The answers to the save prompt, as the harness numbers them.
enum SaveAnswer { AnswerSave = 0, AnswerDiscard = 1, AnswerCancel = 2 };

// Puts this process into scripting mode with a quiet script in `folder`.
inline bool answerPromptsFromTheTest(const QString& folder)
{
    const QString script = QDir(folder).filePath(QStringLiteral("answers.js"));
    if (!writeQuietScript(script))
        return false;
    ORVO_lmrv2::CScripting::getInstance()->setPathToScript(script);
    ORVO_lmrv2::CMessageBox::initializeScripting();
    return true;
}

// Queues the answer to the save prompt (none when negative) and, when not
// empty, the path the Save As dialog answers.
inline void queueSaveAnswers(int answer, const QString& saveAsPath = QString())
{
    if (answer >= 0)
        ORVO_lmrv2::CMessageBox::sp_instance->setSaveDiscardCancelMessage(answer);
    if (!saveAsPath.isEmpty())
        ORVO_lmrv2::CNativeDialogs::getInstance()->setSaveFileName(saveAsPath);
}

// The position the next shown message box will take in the harness's list.
inline int nextBoxIndex()
{
    static int markers = 0;
    const QString marker = QStringLiteral("position marker %1").arg(++markers);
    ORVO_lmrv2::CScripting::getInstance()->addShownMessageBox(marker);
    int index = 0;
    while (!ORVO_lmrv2::CScripting::getInstance()->isMessageBoxShown(marker, index))
        ++index;
    return index + 1;
}
