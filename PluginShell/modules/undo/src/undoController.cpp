/*
 * Keeps one process-wide controller that owns the undo stack and turns each push into a step. Each
 * step's before-state is the after-state of the step just below the stack's index. Nothing is
 * recorded until resetUndoStack. The first accepted push after a reset only stores the initial
 * state. Later pushes are filled and pushed, so QUndoStack's merge rules can join them with the
 * step below. Pushes are refused while locked, after quitting starts, or without an engine or
 * registered objects.
 */
#include "undo/undoController.h"

#include "utilsDll/logging.h"

#include <QCoreApplication>

#include <memory>

namespace {

CUndoController* s_instance = nullptr;

} // namespace

CUndoController* CUndoController::instance()
{
    if (!s_instance)
        s_instance = new CUndoController;
    return s_instance;
}

void CUndoController::releaseInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

CUndoController::CUndoController()
{
    // The controller's undo and redo go through the group, which acts on its active stack.
    m_undoGroup.addStack(&m_undoStack);
    m_undoGroup.setActiveStack(&m_undoStack);
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &CUndoController::onAppAboutToQuit);
}

CUndoController::~CUndoController()
{
    // The stack is destroyed before the group it belongs to.
    m_undoGroup.removeStack(&m_undoStack);
}

void CUndoController::addSerializableObject(ISerializableInterface* object)
{
    m_objects.append(object);
}

void CUndoController::setProcessEngine(IProcessEngine* engine)
{
    m_engine = engine;
}

QUndoStack* CUndoController::undoStack()
{
    return &m_undoStack;
}

void CUndoController::lock()
{
    ++m_lockCount;
}

void CUndoController::unlock()
{
    // Locks nest: pushes stay refused until every lock has been matched by an unlock.
    --m_lockCount;
}

void CUndoController::undo()
{
    if (m_undoGroup.canUndo())
        m_undoGroup.undo();
}

void CUndoController::redo()
{
    if (m_undoGroup.canRedo())
        m_undoGroup.redo();
}

void CUndoController::resetUndoStack()
{
    // Zeroing the count means any lock still open at reset no longer blocks pushes.
    m_lockCount = 0;
    m_disabled = false;
    m_recordInitialState = true;
    m_undoStack.clear();
}

// The newest step failed to render: its effect is taken back and the step
// leaves the stack, so neither the stack's texts nor a redo offer it again.
void CUndoController::removeLastStep()
{
    CUndoCommand* newest = newestStep();
    if (!newest)
        return;
    // The mark makes CUndoCommand::undo set the command obsolete, and QUndoStack then deletes the
    // command after undoing it instead of keeping it for redo.
    newest->dropAfterNextUndo();
    m_undoGroup.undo();
}

void CUndoController::createUndoCommand(const QString& sActionText)
{
    pushUndoCommand(new CUndoCommand(sActionText));
}

void CUndoController::createUndoCommand()
{
    createUndoCommand(QStringLiteral("Unnamed Command"));
}

void CUndoController::createUnnamedUndoCommand()
{
    createUndoCommand();
}

void CUndoController::pushUndoCommand(CUndoCommand* command)
{
    std::unique_ptr<CUndoCommand> owned(command);
    // A refused command is deleted here, when the unique_ptr goes out of scope.
    if (!owned || m_disabled || m_lockCount != 0 || !m_engine || m_objects.isEmpty())
        return;
    if (m_recordInitialState) {
        // This command never reaches the stack: its after-state becomes the before-state of the
        // first real step, and the command is deleted on return.
        owned->initialize(m_engine, m_objects, UndoStateMap());
        m_initialState = owned->afterState();
        m_recordInitialState = false;
        return;
    }
    initializeCommand(owned.get());
    m_undoStack.push(owned.release());
}

void CUndoController::onUpdateLastCommand()
{
    if (CUndoCommand* newest = newestStep())
        newest->updateAfterState();
}

void CUndoController::initializeCommand(CUndoCommand* command)
{
    UndoStateMap beforeState = m_initialState;
    // At index 0 (an empty stack, or every step undone) the before-state is the initial state.
    // Otherwise it is the after-state of the step just below the index, so a push made after some
    // undos chains from the current state.
    if (m_undoStack.index() > 0) {
        CUndoCommand* below = newestStep();
        if (!below)
            return;
        beforeState = below->afterState();
    }
    command->initialize(m_engine, m_objects, beforeState);
}

void CUndoController::initializeCommand(CUndoCommand* command, QMap<QString, QByteArray> state)
{
    command->initialize(m_engine, m_objects, state);
}

void CUndoController::initializeCommandWithState(CUndoCommand* command, QMap<QString, QByteArray> state)
{
    initializeCommand(command, state);
}

void CUndoController::onAppAboutToQuit()
{
    m_disabled = true;
}

CUndoCommand* CUndoController::newestStep()
{
    QUndoStack* stack = m_undoGroup.activeStack();
    ASSERT_X_RETURN_VALUE(stack, "the controller's stack is always active", nullptr);
    if (stack->index() == 0)
        return nullptr;
    auto* step = dynamic_cast<CUndoCommand*>(const_cast<QUndoCommand*>(stack->command(stack->index() - 1)));
    ASSERT_X(step, "only undo commands of ours reach the stack");
    return step;
}
