// Moving the node: mouse, arrow keys, scripts, and the limits of the scene
// rectangle and of the original picture.

#include "qzBaseCorrection/rectangleNode.h"

#include "qzBaseCorrection/edge.h"
#include "qzBaseCorrection/onImageGeometry.h"
#include "sceneItemEngine.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

namespace {

// Tells the application's focus chains that the node was pressed: they see
// no ordinary mouse events of scene items.
const QEvent::Type kItemPressedEvent = static_cast<QEvent::Type>(QEvent::User + 1);

// Bounds each coordinate separately between the rectangle's edges; for example, rect (0, 0, 100,
// 50) and point (120, -5) give (100, 0).
QPointF clampedInto(const QRectF& rect, const QPointF& point)
{
    return QPointF(qBound(rect.left(), point.x(), rect.right()), qBound(rect.top(), point.y(), rect.bottom()));
}

} // namespace

void CRectangleNode::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The base handler runs and the press is announced for every button combination. Only a press
    // with the left button alone, checked afterwards, starts a drag.
    QGraphicsObject::mousePressEvent(event);
    QEvent pressed(kItemPressedEvent);
    QCoreApplication::sendEvent(this, &pressed);
    if (event->buttons() != Qt::LeftButton)
        return;
    m_pressPosition = event->scenePos();
    // The move handler subtracts this offset from the pointer, so the target is pos + (pointer −
    // press) − centre. With a bounding rect centred on the origin, the node keeps its distance to
    // the pointer.
    m_grabOffset = m_pressPosition - scenePos() + boundingRect().center();
    m_dragging = true;
    update();
}

void CRectangleNode::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Without a drag that began with the left button, moves go to the default handling.
    if (!m_dragging) {
        QGraphicsObject::mouseMoveEvent(event);
        return;
    }
    const QPointF target = event->scenePos() - m_grabOffset;
    // An unconstrained target still passes through `itemChange`, which clamps it into the scene
    // rect.
    if (!m_constrainToImage) {
        setPos(target);
    } else if (IProcessEngine* engine = sceneItemEngine()) {
        // The engine's fitted point is taken only if it lies in the scene rect, give or take
        // `isPointInRect`'s slack. Otherwise, or without an engine, the node stays where it is.
        const QPointF fitted = engine->fitPointToImage(target);
        if (scene() && isPointInRect(scene()->sceneRect(), fitted))
            setPos(fitted);
    }
    event->ignore();
}

void CRectangleNode::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsObject::mouseReleaseEvent(event);
    // Only the release that leaves no button held ends the drag. A release at the press position
    // (within 1e-12) ends it too but reports nothing.
    if (!m_dragging || event->buttons() != Qt::NoButton)
        return;
    if (hasMoved(m_pressPosition, event->scenePos()))
        emit onMouseReleaseEventSignal(this, nullptr, event);
    m_dragging = false;
    update();
}

// Two arrows held together move diagonally; every auto-repeat moves again.
void CRectangleNode::keyPressEvent(QKeyEvent* event)
{
    // Any key other than an arrow returns unaccepted and does not move the node. An arrow sets
    // only its own axis of `m_keyStep`, keeping the other axis from an earlier press.
    QGraphicsObject::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Left:
        m_keyStep.setX(-1);
        break;
    case Qt::Key_Right:
        m_keyStep.setX(1);
        break;
    case Qt::Key_Up:
        m_keyStep.setY(-1);
        break;
    case Qt::Key_Down:
        m_keyStep.setY(1);
        break;
    default:
        return;
    }
    event->accept();
    setPosOnlyIfNewPosConstrainToImage(pos() + m_keyStep);
}

void CRectangleNode::keyReleaseEvent(QKeyEvent* event)
{
    QGraphicsObject::keyReleaseEvent(event);
    // Auto-repeat also produces releases, so only a real release with a step pending is reported.
    // The step is cleared on every release, so the next press rebuilds it one axis at a time.
    if (!m_keyStep.isNull() && !event->isAutoRepeat())
        emit onKeyReleaseEventSignal(this, event);
    m_keyStep = QPointF();
}

// Without an engine nothing moves, and without a picture the move is not limited. Otherwise the
// new position is mapped to source pixels and must fall in the picture with the slack of
// `isPointInRect`; in a 160×120 picture, x = 163 passes and x = 167 does not.
void CRectangleNode::setPosOnlyIfNewPosConstrainToImage(QPointF newPos)
{
    IProcessEngine* engine = sceneItemEngine();
    if (!engine)
        return;
    const QRectF picture = originalPictureRect(engine);
    if (!m_constrainToImage || picture.isEmpty() || isPointInRect(picture, engine->mapPoint(newPos, AfterToSource)))
        setPos(newPos);
}

// A scripted point is fitted to the picture rather than refused. The signal follows even if
// `itemChange` then clamps the point.
void CRectangleNode::setPosByScript(const QPointF& point)
{
    QPointF target = point;
    if (m_constrainToImage) {
        if (IProcessEngine* engine = sceneItemEngine())
            target = engine->fitPointToImage(point);
    }
    setPos(target);
    emit posChangedAfterScript(this);
}

QVariant CRectangleNode::itemChange(GraphicsItemChange change, const QVariant& value)
{
    QGraphicsScene* itemScene = scene();
    if (!itemScene)
        return QGraphicsObject::itemChange(change, value);
    switch (change) {
    case ItemPositionChange:
        // The returned value replaces the proposed position, so every `setPos`, from drag, keys,
        // script or adjusting, ends inside the scene rect.
        return clampedInto(itemScene->sceneRect(), value.toPointF());
    case ItemPositionHasChanged:
        // The signal is only sent while an arrow step is pending, that is, for moves made by the
        // keys.
        if (!m_keyStep.isNull())
            emit posChangedAfterKeyPress(this, nullptr);
        adjustEdges(itemScene->sceneRect());
        break;
    case ItemSceneHasChanged:
        // At this point `scene()` is already the new scene. Disconnecting first keeps a repeated
        // change to the same scene from connecting twice.
        disconnect(itemScene, &QGraphicsScene::sceneRectChanged, this, &CRectangleNode::onSceneRectChanged);
        connect(itemScene, &QGraphicsScene::sceneRectChanged, this, &CRectangleNode::onSceneRectChanged);
        break;
    default:
        break;
    }
    return QGraphicsObject::itemChange(change, value);
}

void CRectangleNode::onSceneRectChanged(QRectF rect)
{
    // Comparing with the cached rect skips repeated notices of an unchanged rect.
    if (rect == m_sceneRect)
        return;
    m_sceneRect = rect;
    prepareGeometryChange();
    // A node left outside by a shrinking rect is pulled onto its border, and only then is the
    // adjustment signal sent.
    const QPointF inside = clampedInto(rect, pos());
    if (inside != pos()) {
        setPos(inside);
        emit posChangedAfterAdjusting(this);
    }
    adjustEdges(rect);
}

void CRectangleNode::adjustEdges(const QRectF& sceneRect)
{
    // Edges that are not set are skipped; the first edge is adjusted before the second.
    for (CEdge* edge : {m_firstEdge, m_secondEdge}) {
        if (edge)
            edge->adjustToSceneRect(sceneRect);
    }
}
