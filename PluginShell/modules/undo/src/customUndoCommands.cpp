/*
 * Merges a later command into an earlier one so that both form one undo step. Timed commands merge
 * when the names match and the later command was made less than 500 ms after the earlier one.
 * Item-move commands merge when they move the same item, however much later. Merging copies the
 * later command's after-state into the earlier command, so undoing the merged step still returns
 * to the earlier command's before-state.
 */
#include "undo/customUndoCommands.h"

namespace {

const qint64 kMergeWindowMs = 500;

} // namespace

CTimedCustomUndoCommnd::CTimedCustomUndoCommnd(const QString& text, const QString& name,
                                               const QDateTime& creationTime)
    : CUndoCommand(text), m_creationTime(creationTime), m_name(name)
{
}

// The window is counted from this step's own creation, so a long series of
// changes still becomes several steps.
bool CTimedCustomUndoCommnd::mergeWith(const QUndoCommand* other)
{
    const auto* timed = dynamic_cast<const CTimedCustomUndoCommnd*>(other);
    if (!timed || timed->m_name != m_name)
        return false;
    // msecsTo is negative when the later time is earlier, so a clock set back still merges; a gap
    // of exactly 500 ms does not, and a timed command never falls back to the base rule.
    if (creationTime().msecsTo(timed->creationTime()) >= kMergeWindowMs)
        return false;
    takeAfterState(timed);
    return true;
}

QDateTime CTimedCustomUndoCommnd::creationTime() const
{
    return m_creationTime;
}

CSliderCustomUndoCommnd::CSliderCustomUndoCommnd(const QString& text, const QString& sliderName,
                                                 const QDateTime& creationTime)
    : CTimedCustomUndoCommnd(text, sliderName, creationTime)
{
}

CGraphicsItemPosChangedByKeyEventCustomUndoCommand::CGraphicsItemPosChangedByKeyEventCustomUndoCommand(
    const QString& text, const QGraphicsItem* item)
    : CUndoCommand(text), m_item(item)
{
}

bool CGraphicsItemPosChangedByKeyEventCustomUndoCommand::mergeWith(const QUndoCommand* other)
{
    const auto* moved = dynamic_cast<const CGraphicsItemPosChangedByKeyEventCustomUndoCommand*>(other);
    if (moved && moved->m_item == m_item) {
        takeAfterState(moved);
        return true;
    }
    // A different item or another kind of command falls back to the base rule, which merges only
    // when both after-states are equal.
    return CUndoCommand::mergeWith(other);
}
