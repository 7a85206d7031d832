/*
 * A handle of the crop frame: an 8×8 square that keeps its screen size at any zoom and is either a
 * corner, moving on both axes, or an edge handle, moving on one. A drag never moves the handle
 * itself. It emits itemPosWillChanged with a constrained position, locked to the axis or to the
 * ratio's diagonal, and with the raw pointer position, and whoever receives the signal places the
 * frame. The hit area is larger than the square and depends on the main frame's size on screen.
 * Each finished left-button drag records one undo step.
 */
#include "qzCropCorrection/cropPoint.h"

#include "cropItemLooks.h"
#include "qzBaseCorrection/onImageGeometry.h"
#include "qzCropCorrection/cropRect.h"

#include "undo/undoController.h"
#include "utilsDll/logging.h"

#include <QGraphicsItemGroup>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {

const QColor kHoveredHandleFill(255, 255, 255, 150);

bool isCorner(int cornerType)
{
    // True only for values from LeftTop through RightBottom.
    return cornerType >= CCropPoint::LeftTop && cornerType <= CCropPoint::RightBottom;
}

} // namespace

CCropPoint::CCropPoint(QGraphicsItemGroup* items, CCropRect* mainRect, const QString& name, QGraphicsItem* parent)
    : QGraphicsRectItem(parent), m_mainRect(mainRect), m_name(name)
{
    setObjectName(name);
    setFlags(ItemIsMovable | ItemIsFocusable | ItemIgnoresTransformations | ItemSendsGeometryChanges);
    setZValue(kCropPointZ);
    // Centred on the item's position; because transformations are ignored, this is 8 screen pixels
    // at every zoom.
    setRect(-4, -4, 8, 8);
    setPen(QPen(QColor(255, 255, 255, 255)));
    setAcceptHoverEvents(true);
    if (items)
        items->addToGroup(this);
    show();
}

void CCropPoint::setMoveDirection(int direction)
{
    ASSERT_X(direction >= Vertical && direction <= BothAxes, "a handle moves vertically, horizontally or both");
    m_moveDirection = direction;
    updateCursor();
}

void CCropPoint::setCornerType(int cornerType)
{
    ASSERT_X(isCorner(cornerType), "a corner handle sits on one of the four corners");
    m_cornerType = cornerType;
    updateCursor();
}

// The axis cursors come first. A handle on both axes picks its cursor by corner, and one with
// neither an axis nor a corner gets the default cursor.
void CCropPoint::updateCursor()
{
    switch (m_moveDirection) {
    case Vertical:
        setCursor(cropCursor(QStringLiteral(":/icons/cursors/vertical.png")));
        return;
    case Horizontal:
        setCursor(cropCursor(QStringLiteral(":/icons/cursors/horizontal.png")));
        return;
    default:
        break;
    }
    if (m_cornerType == LeftTop || m_cornerType == RightBottom)
        setCursor(cropCursor(QStringLiteral(":/icons/cursors/vertical-horizontal-inverted.png")));
    else if (m_cornerType == RightTop || m_cornerType == LeftBottom)
        setCursor(cropCursor(QStringLiteral(":/icons/cursors/vertical-horizontal.png")));
    else
        unsetCursor();
}

void CCropPoint::setCropRatioValue(qreal ratio)
{
    m_ratio = ratio;
}

void CCropPoint::setHovered(bool on)
{
    setBrush(QBrush(on ? kHoveredHandleFill : QColor(Qt::transparent), Qt::SolidPattern));
}

void CCropPoint::setConstrainToImage(bool on)
{
    m_constrainToImage = on;
}

void CCropPoint::moveByScript(const QPointF& position)
{
    // Goes through the same constraint as a mouse drag and, as with a drag, leaves moving the
    // frame to the signal's receiver.
    emit itemPosWillChanged(this, constrainedPosition(position), position);
}

QPointF CCropPoint::constrainedPosition(const QPointF& requested) const
{
    // For example, a horizontal handle at (50, 20) asked for (70, 35) gets (70, 20).
    switch (m_moveDirection) {
    case Horizontal:
        ASSERT_X(m_cornerType == NoCorner, "an axis handle is an edge handle");
        return QPointF(requested.x(), pos().y());
    case Vertical:
        ASSERT_X(m_cornerType == NoCorner, "an axis handle is an edge handle");
        return QPointF(pos().x(), requested.y());
    default:
        return constrainToDiagonal(requested);
    }
}

bool CCropPoint::isBeyondAnchor(const QPointF& position, QPointF* anchor) const
{
    // The anchor is the frame corner opposite this handle. For RightBottom it is the frame's
    // position, and the result is true when the position lies right of and below it. Edge handles
    // return false and leave *anchor unchanged.
    const QPointF frame = m_mainRect->pos();
    const qreal w = m_mainRect->rect().width();
    const qreal h = m_mainRect->rect().height();
    switch (m_cornerType) {
    case RightBottom:
        *anchor = frame;
        return position.x() >= anchor->x() && position.y() >= anchor->y();
    case LeftBottom:
        *anchor = QPointF(frame.x() + w, frame.y());
        return position.x() <= anchor->x() && position.y() >= anchor->y();
    case RightTop:
        *anchor = QPointF(frame.x(), frame.y() + h);
        return position.x() >= anchor->x() && position.y() <= anchor->y();
    case LeftTop:
        *anchor = QPointF(frame.x() + w, frame.y() + h);
        return position.x() <= anchor->x() && position.y() <= anchor->y();
    default:
        return false;
    }
}

// The line through the position with slope -1 (+1 for the right-top and
// left-bottom corners) meets the diagonal through this corner, whose slope the
// ratio gives: the corner follows the pointer without leaving the diagonal.
QPointF CCropPoint::constrainToDiagonal(const QPointF& position) const
{
    if (m_moveDirection != BothAxes || m_cornerType == NoCorner)
        ASSERT_X(false, "only corner handles keep to a diagonal");
    // A ratio of 0 leaves the position as it is.
    if (m_ratio == 0)
        return position;
    const QPointF here = pos();
    qreal crossSlope = 0;
    qreal diagonalSlope = 0;
    if (m_cornerType == LeftTop || m_cornerType == RightBottom) {
        crossSlope = -1;
        diagonalSlope = 1 / m_ratio;
    } else if (m_cornerType == RightTop || m_cornerType == LeftBottom) {
        crossSlope = 1;
        diagonalSlope = -1 / m_ratio;
    } else {
        return here;
    }
    // Example: a LeftTop handle at (100, 100) with ratio 2 has a diagonal of slope 0.5. The
    // pointer at (110, 120) gives the cross line x + y = 230, which meets the diagonal at (120,
    // 110): 20 across and 10 down, keeping 2:1.
    const QLineF crossThroughHere(here, here + QPointF(1, crossSlope));
    const QPointF foot = projectPointOnLine(crossThroughHere, position);
    const QLineF crossThroughPosition = crossThroughHere.translated(position - foot);
    const QLineF diagonal(here, here + QPointF(1, diagonalSlope));
    QPointF meeting = here;
    // If the two lines are parallel, meeting stays at the handle's current position.
    crossThroughPosition.intersects(diagonal, &meeting);
    return meeting;
}

void CCropPoint::refreshHitArea()
{
    // The bounding rect depends on the frame's size and the view scale, not on this item's own
    // geometry, so Qt must be told before it changes.
    prepareGeometryChange();
}

// In screen pixels: corners keep a 24-pixel square, edges a 24-pixel band
// along the whole edge but the 12 pixels at each end, which belong to the corners.
QRectF CCropPoint::boundingRect() const
{
    const QRectF own = rect();
    const qreal w = own.width();
    const qreal h = own.height();
    if (isCorner(m_cornerType))
        return QRectF(own.x() - w, own.y() - h, 3 * w, 3 * h);
    // A corner type that is not one of the four corners, or a missing frame, gives an empty area
    // that nothing hits.
    if (m_cornerType != NoCorner || !m_mainRect)
        return QRectF();
    // The handle ignores transformations, so the frame's scene size is turned into screen pixels.
    // For example, a frame 200 units wide at scale 0.5 is 100 pixels wide; a top or bottom handle
    // then gets a band from −38 to 38, which leaves 12 pixels at each end.
    const qreal frameWidth = m_mainRect->rect().width() * m_mainRect->viewScale();
    const qreal frameHeight = m_mainRect->rect().height() * m_mainRect->viewScale();
    // A frame too small on screen for a band leaves its edges to the corners.
    if (m_moveDirection == Vertical)
        return frameWidth > 3 * w ? QRectF(own.x() - frameWidth / 2 + 2 * w, own.y() - h, frameWidth - 3 * w, 3 * h)
                                  : QRectF();
    if (m_moveDirection == Horizontal)
        return frameHeight > 3 * h
                   ? QRectF(own.x() - w, own.y() - frameHeight / 2 + 2 * h, 3 * w, frameHeight - 3 * h)
                   : QRectF();
    return QRectF();
}

QPainterPath CCropPoint::shape() const
{
    QPainterPath path;
    // Hit testing uses the whole enlarged area, not just the painted square.
    path.addRect(boundingRect());
    return path;
}

void CCropPoint::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    QGraphicsRectItem::paint(painter, option, widget);
}

// The frame takes the keyboard for its handles.
void CCropPoint::focusInEvent(QFocusEvent*)
{
    if (m_mainRect)
        m_mainRect->QGraphicsItem::setFocus(Qt::OtherFocusReason);
}

void CCropPoint::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsRectItem::hoverEnterEvent(event);
    emit mouseEntered(this);
}

void CCropPoint::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsRectItem::hoverLeaveEvent(event);
    emit mouseLeaved(this);
}

void CCropPoint::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsRectItem::mousePressEvent(event);
    // Only a press with the left button alone starts a drag; left and right together do not.
    if (event->buttons() != Qt::LeftButton)
        return;
    m_dragging = true;
    update();
}

// Only a left-button drag asks for a position: the item's own handling of a
// movable item would move it past the crop's rules.
void CCropPoint::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_dragging)
        return;
    const QPointF requested = event->scenePos();
    emit itemPosWillChanged(this, constrainedPosition(requested), requested);
    event->ignore();
}

void CCropPoint::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsRectItem::mouseReleaseEvent(event);
    // The drag ends only once every button is up, so one drag gives exactly one undo step.
    if (!m_dragging || event->buttons() != Qt::NoButton)
        return;
    m_dragging = false;
    update();
    CUndoController::instance()->createUndoCommand(tr("Crop rect corner point moved"));
}
