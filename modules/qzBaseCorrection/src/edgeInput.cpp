// Dragging the edge: both nodes move together, and with the constraint
// they stay on the original picture as the current correction shows it.

#include "qzBaseCorrection/edge.h"

#include "qzBaseCorrection/onImageGeometry.h"
#include "qzBaseCorrection/rectangleNode.h"
#include "sceneItemEngine.h"

#include <QGraphicsSceneMouseEvent>

#include <optional>

namespace {

// The point of the picture's outline nearest to `mapped` (in picture pixels),
// brought back into the scene.
std::optional<QPointF> backOnPicture(IProcessEngine* engine, const QRectF& picture, const QPointF& mapped)
{
    const std::optional<QPointF> border = findNearestPointOnRect(picture, mapped);
    if (!border)
        return std::nullopt;
    return engine->mapPoint(*border, SourceToAfter);
}

} // namespace

void CEdge::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_dragging = true;
    m_pressPosition = event->pos();
    m_firstStart = m_firstNode->pos();
    m_secondStart = m_secondNode->pos();
}

void CEdge::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QPointF offset = event->pos() - m_pressPosition;
    QPointF first = m_firstStart + offset;
    QPointF second = m_secondStart + offset;
    if (m_constrainToImage && !constrainedTargets(first, second))
        return;
    // Each node keeps itself inside the scene rectangle.
    m_firstNode->setPos(first);
    m_secondNode->setPos(second);
}

// Only the pair is shifted, never the offset between the nodes. False when
// the pair cannot be placed on the picture: the move is dropped.
bool CEdge::constrainedTargets(QPointF& first, QPointF& second) const
{
    IProcessEngine* engine = sceneItemEngine();
    if (!engine)
        return false;
    const QRectF picture = originalPictureRect(engine);
    ASSERT_X(!picture.isEmpty(), "an edge is dragged on the picture without a picture");
    const QPointF span = second - first;
    const bool firstInside = isPointInRect(picture, engine->mapPoint(first, AfterToSource));
    const bool secondInside = isPointInRect(picture, engine->mapPoint(second, AfterToSource));
    if (firstInside && secondInside)
        return true;

    std::optional<QPair<QPointF, QPointF>> byFirst;
    std::optional<QPair<QPointF, QPointF>> bySecond;
    if (!firstInside) {
        if (const std::optional<QPointF> placed = backOnPicture(engine, picture, engine->mapPoint(first, AfterToSource)))
            byFirst = qMakePair(*placed, *placed + span);
    }
    if (!secondInside) {
        if (const std::optional<QPointF> placed = backOnPicture(engine, picture, engine->mapPoint(second, AfterToSource)))
            bySecond = qMakePair(*placed - span, *placed);
    }

    std::optional<QPair<QPointF, QPointF>> chosen;
    if (!firstInside && !secondInside) {
        if (byFirst && isPointInRect(picture, engine->mapPoint(byFirst->second, AfterToSource)))
            chosen = byFirst;
        else if (bySecond && isPointInRect(picture, engine->mapPoint(bySecond->first, AfterToSource)))
            chosen = bySecond;
    } else {
        chosen = firstInside ? bySecond : byFirst;
    }
    if (!chosen)
        return false;
    first = chosen->first;
    second = chosen->second;
    return true;
}

void CEdge::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    if (hasMoved(m_pressPosition, event->pos()))
        emit onMouseReleaseEventSignal(nullptr, this, event);
}
