#pragma once

#include "undo/undoCommand.h"

#include <QDateTime>

class QGraphicsItem;

// A step that swallows the next one of the same name made within 500 ms of
// its own creation, so a quick series of changes is one step.
class CTimedCustomUndoCommnd : public CUndoCommand
{
public:
    // Tests hand in the creation time; the program takes the current time.
    CTimedCustomUndoCommnd(const QString& text, const QString& name,
                           const QDateTime& creationTime = QDateTime::currentDateTime());

    bool mergeWith(const QUndoCommand* other) override;
    virtual QDateTime creationTime() const;

private:
    QDateTime m_creationTime;
    QString m_name;
};

// A slider change; the name is the slider's engine parameter.
class CSliderCustomUndoCommnd : public CTimedCustomUndoCommnd
{
public:
    CSliderCustomUndoCommnd(const QString& text, const QString& sliderName,
                            const QDateTime& creationTime = QDateTime::currentDateTime());

    int id() const override { return 2; }
};

// A move of an on-picture node or edge: every further move of the same item
// joins the step, however much later it comes.
class CGraphicsItemPosChangedByKeyEventCustomUndoCommand : public CUndoCommand
{
public:
    // The item only names the step; it is never dereferenced.
    CGraphicsItemPosChangedByKeyEventCustomUndoCommand(const QString& text, const QGraphicsItem* item);

    int id() const override { return 4; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    const QGraphicsItem* m_item;
};
