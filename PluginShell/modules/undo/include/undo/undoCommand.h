#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUndoCommand>

class IProcessEngine;
class ISerializableInterface;

// Object id to the bytes its serialize() gave.
using UndoStateMap = QMap<QString, QByteArray>;

// One step of the undo stack: the state of every registered object before
// and after the step. Undo gives each object its before-state back, redo its
// after-state; both run under the controller's lock, so the signals that
// restoring objects emit record no new steps.
class CUndoCommand : public QUndoCommand
{
public:
    explicit CUndoCommand(const QString& text);

    void undo() override;
    // The first redo, the one the stack runs on push, is skipped: the step
    // has already happened.
    void redo() override;
    int id() const override { return 1; }
    // Merged when both after-states are equal: a step that changed nothing
    // does not reach the stack.
    bool mergeWith(const QUndoCommand* other) override;

    // Keeps the objects and the before-state and captures the after-state now.
    virtual void initialize(IProcessEngine* engine, QList<ISerializableInterface*> objects, UndoStateMap beforeState);
    // Captures the after-state again from the objects the command was filled with.
    virtual void updateAfterState();
    // An inactive command changes nothing on undo and redo.
    virtual void setInactive(bool inactive);
    virtual UndoStateMap& afterState();
    virtual UndoStateMap& beforeState();
    virtual void takeAfterState(const CUndoCommand* other);

    // The next undo is the last: the stack drops the command after it.
    void dropAfterNextUndo() { m_dropAfterNextUndo = true; }

private:
    void restore(const UndoStateMap& state, const UndoStateMap& other);
    void captureAfterState();

    UndoStateMap m_beforeState;
    UndoStateMap m_afterState;
    IProcessEngine* m_engine = nullptr;
    QList<ISerializableInterface*> m_objects;
    bool m_inactive = false;
    bool m_skipNextRedo = true;
    bool m_dropAfterNextUndo = false;
};
