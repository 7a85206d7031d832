#pragma once

#include "undo/undoCommand.h"

#include <QObject>
#include <QUndoGroup>
#include <QUndoStack>

// Undo and redo of whole states. The registered objects (the main window,
// the process engine, the module host, the calibration-module manager) are
// captured by every step; a step's before-state is the after-state of the
// step below it, or the initial state recorded after a picture was opened.
// Steps are refused before the first reset, while a state is being restored
// and once the application is quitting.
class CUndoController : public QObject
{
    Q_OBJECT

public:
    // Created on the first call, without parent.
    static CUndoController* instance();
    // Drops the process-wide controller; the next instance() builds a new one.
    static void releaseInstance();

    // Not owned; kept in registration order, repeats included.
    void addSerializableObject(ISerializableInterface* object);
    void setProcessEngine(IProcessEngine* engine);
    QUndoStack* undoStack();
    void lock();
    void unlock();

public slots:
    void undo();
    void redo();
    // Enables the controller; the next accepted push records the initial state.
    void resetUndoStack();
    // Undoes the newest step and drops it, so it cannot be redone.
    void removeLastStep();
    void createUndoCommand(const QString& sActionText);
    // The same with the text "Unnamed Command".
    void createUndoCommand();
    void createUnnamedUndoCommand();
    // Takes ownership, also of a refused command.
    void pushUndoCommand(CUndoCommand* command);
    // Captures the newest step's after-state again.
    void onUpdateLastCommand();
    // Fills the command: before-state from the stack, after-state now.
    void initializeCommand(CUndoCommand* command);
    // Fills the command with the given before-state; its undo then applies it.
    void initializeCommand(CUndoCommand* command, QMap<QString, QByteArray> state);
    void initializeCommandWithState(CUndoCommand* command, QMap<QString, QByteArray> state);
    void onAppAboutToQuit();

private:
    CUndoController();
    ~CUndoController() override;
    // The step just below the stack's index; null at index 0.
    CUndoCommand* newestStep();

    QUndoStack m_undoStack;
    QUndoGroup m_undoGroup;
    UndoStateMap m_initialState;
    int m_lockCount = 0;
    bool m_disabled = true;
    bool m_recordInitialState = false;
    IProcessEngine* m_engine = nullptr;
    QList<ISerializableInterface*> m_objects;
};
