#pragma once

// Questions a test script can make the runner ask, as the program's windows
// would: each returns what the scripted dialogs answered.

#include <QObject>
#include <QStringList>
#include <QVariantList>

class ScriptedPrompts : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE int askYesNo();
    Q_INVOKABLE QVariantList askYesNoWithCheckBox(bool initiallyChecked);
    Q_INVOKABLE int askSaveDiscardCancel();
    Q_INVOKABLE bool askRotate();
    Q_INVOKABLE int showWarning(const QString& text);
    Q_INVOKABLE QString askOpenFileName();
    Q_INVOKABLE QStringList askOpenFileNames();
    Q_INVOKABLE QString askSaveFileName();
    Q_INVOKABLE QString askFolder();
};
