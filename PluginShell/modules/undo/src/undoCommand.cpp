/*
 * Keeps one undo step as two maps from object id to serialized bytes and applies one of them to
 * the registered objects. The controller fills a command through initialize, which takes the
 * before-state it is given and captures the after-state at once. On push the stack calls redo, and
 * that first redo is skipped because the change has already been made. Every restore runs between
 * the controller's lock and unlock.
 */
#include "undo/undoCommand.h"

#include "interfaces/IProcessEngine.h"
#include "undo/undoController.h"
#include "utilsDll/logging.h"

CUndoCommand::CUndoCommand(const QString& text) : QUndoCommand(text)
{
}

void CUndoCommand::undo()
{
    if (m_inactive)
        return;
    restore(m_beforeState, m_afterState);
    // The stack deletes an obsolete command right after undoing it.
    if (m_dropAfterNextUndo)
        setObsolete(true);
}

void CUndoCommand::redo()
{
    if (m_inactive)
        return;
    // Only the first redo is skipped; every later redo applies the after-state.
    if (m_skipNextRedo) {
        m_skipNextRedo = false;
        return;
    }
    restore(m_afterState, m_beforeState);
}

bool CUndoCommand::mergeWith(const QUndoCommand* other)
{
    const auto* command = dynamic_cast<const CUndoCommand*>(other);
    ASSERT_X_RETURN_VALUE(command, "only undo commands of ours reach the stack", false);
    return m_afterState == command->m_afterState;
}

void CUndoCommand::initialize(IProcessEngine* engine, QList<ISerializableInterface*> objects, UndoStateMap beforeState)
{
    m_objects = objects;
    m_engine = engine;
    m_beforeState = beforeState;
    captureAfterState();
}

void CUndoCommand::updateAfterState()
{
    captureAfterState();
}

void CUndoCommand::setInactive(bool inactive)
{
    m_inactive = inactive;
}

UndoStateMap& CUndoCommand::afterState()
{
    return m_afterState;
}

UndoStateMap& CUndoCommand::beforeState()
{
    return m_beforeState;
}

void CUndoCommand::takeAfterState(const CUndoCommand* other)
{
    m_afterState = other->m_afterState;
}

void CUndoCommand::captureAfterState()
{
    m_afterState.clear();
    // An object registered twice is serialized twice under the same id, and QMap::insert keeps the
    // later bytes.
    for (ISerializableInterface* object : qAsConst(m_objects))
        m_afterState.insert(object->id(), object->serialize());
}

// `other` is the state on the far side of the step; the engine's entries of
// both tell whether the restore needs a new render.
void CUndoCommand::restore(const UndoStateMap& state, const UndoStateMap& other)
{
    CUndoController* controller = CUndoController::instance();
    controller->lock();

    // With no engine, every restore is treated as needing a new render.
    bool processingNeeded = true;
    if (m_engine) {
        const QString engineId = m_engine->id();
        const bool inState = state.contains(engineId);
        // When both sides hold the engine's entry, the engine compares its before and after
        // entries. When only the target holds it, a render is needed; when the target lacks it,
        // none is.
        if (inState && other.contains(engineId))
            processingNeeded = m_engine->isImageProcessingNeeded(m_beforeState.value(engineId),
                                                                  m_afterState.value(engineId));
        else
            processingNeeded = inState;
    }

    for (ISerializableInterface* object : qAsConst(m_objects)) {
        const auto entry = state.constFind(object->id());
        // Objects without an entry in the target state are left as they are.
        if (entry != state.cend())
            object->deserialize(entry.value(), processingNeeded, text());
    }
    controller->unlock();
}
