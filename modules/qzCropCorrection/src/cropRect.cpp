#include "qzCropCorrection/cropRect.h"

#include "cropItemLooks.h"

#include "undo/undoController.h"

#include <QCoreApplication>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace {

const QColor kFocusedFrameColor(61, 166, 231, 255);

} // namespace

CCropRect::CCropRect(QGraphicsItemGroup* items, const QString& name, QGraphicsItem* parent)
    : QGraphicsRectItem(parent), m_name(name)
{
    setObjectName(name);
    setFlags(ItemIsMovable | ItemIsFocusable | ItemSendsGeometryChanges);
    setZValue(kCropMainRectZ);
    setRect(0, 0, 15, 15);
    setPen(cropFramePen(false));
    setBrush(Qt::transparent);
    setAcceptHoverEvents(true);
    setCursor(cropCursor(QStringLiteral(":/icons/cursors/moveAll.png")));
    if (items)
        items->addToGroup(this);
}

void CCropRect::setHovered(bool on)
{
    QPen pen = cropFramePen(on);
    if (!on)
        pen.setDashPattern({5, 5});
    setPen(pen);
}

void CCropRect::setFocus()
{
    QGraphicsItem::setFocus(Qt::OtherFocusReason);
}

// Drawn in device pixels, one pixel wide at every zoom, and never filled.
void CCropRect::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    const QTransform transform = painter->transform();
    const bool inLoupe = widget && widget->parentWidget() && widget->parentWidget()->objectName() == loupeViewName();
    if (widget && !inLoupe && !qFuzzyCompare(m_viewScale, transform.m11())) {
        m_viewScale = transform.m11();
        emit viewScaleChanged();
    }

    const QPolygonF outline = transform.map(QPolygonF(rect()));
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->resetTransform();
    painter->setPen(hasFocus() ? QPen(kFocusedFrameColor) : pen());
    const QRectF onScreen = outline.boundingRect();
    painter->drawLine(onScreen.topLeft(), onScreen.bottomLeft());
    painter->drawLine(onScreen.topRight(), onScreen.bottomRight());
    painter->drawLine(onScreen.topLeft(), onScreen.topRight());
    painter->drawLine(onScreen.bottomLeft(), onScreen.bottomRight());
    painter->restore();
}

void CCropRect::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsRectItem::hoverEnterEvent(event);
    emit mouseEntered(this);
}

void CCropRect::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsRectItem::hoverLeaveEvent(event);
    emit mouseLeaved(this);
}

// Two arrows held together move diagonally; each auto-repeated press moves
// one scene unit more. Any other key asks again for the held step.
void CCropRect::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        m_keyStep.setX(-1);
        event->accept();
        break;
    case Qt::Key_Right:
        m_keyStep.setX(1);
        event->accept();
        break;
    case Qt::Key_Up:
        m_keyStep.setY(-1);
        event->accept();
        break;
    case Qt::Key_Down:
        m_keyStep.setY(1);
        event->accept();
        break;
    default:
        // The frame only asks for its held step again; the key is left to the
        // view and the window.
        event->ignore();
        break;
    }
    emit itemPosChanged(pos() + m_keyStep);
}

// One undo step per arrow key the user lets go of: the releases that key
// auto-repeat sends between its presses record none, so holding a key is one step.
void CCropRect::keyReleaseEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        m_keyStep.setX(0);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        m_keyStep.setY(0);
        break;
    default:
        return;
    }
    if (!event->isAutoRepeat())
        CUndoController::instance()->createUndoCommand(tr("Crop rect moved be keyboard"));
}

void CCropRect::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsRectItem::mousePressEvent(event);
    QEvent pressed(kCropItemPressedEvent);
    QCoreApplication::sendEvent(this, &pressed);
    if (event->buttons() != Qt::LeftButton)
        return;
    m_pressPosition = event->scenePos();
    m_positionAtPress = pos();
    m_dragging = true;
    update();
}

// Only a left-button drag asks for a move: the item's own handling of a
// movable item would move it past the crop's rules.
void CCropRect::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_dragging)
        return;
    QPointF topLeft = event->scenePos() + (m_positionAtPress - m_pressPosition);
    if (QGraphicsScene* itemScene = scene()) {
        const QRectF sceneRect = itemScene->sceneRect();
        const QRectF allowed(sceneRect.left(), sceneRect.top(), sceneRect.width() - rect().width(),
                             sceneRect.height() - rect().height());
        if (!allowed.contains(topLeft))
            topLeft = QPointF(qBound(allowed.left(), topLeft.x(), allowed.right()),
                              qBound(allowed.top(), topLeft.y(), allowed.bottom()));
    }
    emit itemPosChanged(topLeft);
}

void CCropRect::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsRectItem::mouseReleaseEvent(event);
    if (!m_dragging || event->buttons() != Qt::NoButton)
        return;
    m_dragging = false;
    update();
    CUndoController::instance()->createUndoCommand(tr("Crop rect moved"));
}
