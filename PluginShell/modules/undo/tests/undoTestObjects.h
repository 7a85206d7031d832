#pragma once

// What the undo tests register with the controller: objects whose state is
// one text, and the real process engine.

#include "interfaces/serializableInterface.h"
#include "undo/undoController.h"

#include <QObject>
#include <QStringList>

class TextState : public QObject, public ISerializableInterface
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface)

public:
    explicit TextState(const QString& id, const QString& text = QString()) : text(text), m_id(id) {}

    QByteArray serialize() override { return text.toUtf8(); }
    void deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString& undoText) override
    {
        text = QString::fromUtf8(state);
        restores.append(QStringLiteral("%1 %2 %3").arg(text).arg(imageProcessingNeeded).arg(undoText));
        // As a panel does when its restored controls emit their usual signals.
        if (requestsStepWhileRestored)
            CUndoController::instance()->createUndoCommand(QStringLiteral("Restored control"));
    }
    bool isEqual(const QByteArray& first, const QByteArray& second) override { return first == second; }
    QString id() override { return m_id; }

    QString text;
    // "<text> <processing needed> <undo text>" per restore.
    QStringList restores;
    bool requestsStepWhileRestored = false;

private:
    QString m_id;
};

// Each test starts from a new controller; the process-wide one would keep
// the objects of earlier tests.
struct FreshUndoController
{
    FreshUndoController() { CUndoController::releaseInstance(); }
    ~FreshUndoController() { CUndoController::releaseInstance(); }
    CUndoController* operator->() const { return CUndoController::instance(); }
};
