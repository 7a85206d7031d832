// The node's looks and its state blob.

#include "qzBaseCorrection/rectangleNode.h"

#include "baseImageView/baseGraphicsView.h"
#include "baseStandaloneApplication/linePointPixmaps.h"
#include "interfaces/stateBlob.h"
#include "qzBaseCorrection/edge.h"
#include "sceneItemEngine.h"
#include "utilsDll/logging.h"

#include <QGraphicsScene>
#include <QPainter>

namespace {

// Device pixels, since the node ignores the view's zoom.
const qreal kGuideLength = 10;
// One above the edges' 1001, so nodes are drawn over edges and receive the mouse first.
const qreal kNodeZ = 1002;

} // namespace

// Stores pointers into pixmaps, which must outlive the node. Ignoring transformations keeps the
// pixmap the same size at any zoom. ItemSendsGeometryChanges makes position changes pass through
// itemChange.
CRectangleNode::CRectangleNode(QGraphicsItem* parent, const LinePointPixmaps* pixmaps, const QString& name)
    : QGraphicsObject(parent), m_currentPixmap(&pixmaps->normal), m_normalPixmap(&pixmaps->normal),
      m_hoverPixmap(&pixmaps->hovered), m_focusedPixmap(&pixmaps->focused), m_name(name)
{
    setObjectName(name);
    // Dashes and gaps come in pairs: the pattern ends with its last gap.
    m_guidePen = QPen(QBrush(Qt::white), 0, Qt::CustomDashLine, Qt::SquareCap, Qt::BevelJoin);
    m_guidePen.setDashPattern({1, 3, 4, 4, 4, 3, 1, 1});
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemIgnoresTransformations |
             ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setZValue(kNodeZ);
    setCursor(Qt::ArrowCursor);
    // Nodes start visible, while edges start hidden.
    QGraphicsObject::setVisible(true);
}

QRectF CRectangleNode::boundingRect() const
{
    // The rectangle is centred on the node's position and sized by whichever pixmap is current.
    const QSizeF size = m_currentPixmap->size();
    return QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
}

void CRectangleNode::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->drawPixmap(boundingRect().topLeft(), *m_currentPixmap);
    painter->setPen(m_guidePen);
    // Each guide is drawn through the centre from +v to −v, so it is 20 device pixels long, one
    // for each edge slot.
    for (const QPointF& guide : {guideVector(m_firstEdge, m_secondEdge), guideVector(m_secondEdge, m_firstEdge)})
        painter->drawLine(guide, -guide);
}

// Along a visible edge; across the other edge when this one is hidden.
QPointF CRectangleNode::guideVector(const CEdge* along, const CEdge* across) const
{
    // If there is no across edge, or the along edge is visible, the guide runs along that edge, or
    // is zero when there is none. Otherwise it is the across edge's direction turned a quarter:
    // direction (1,0) gives (0,−10). A node with one edge thus draws one guide along it and one
    // across it.
    if (!across || (along && along->visibleFlag()))
        return along ? kGuideLength * along->direction() : QPointF();
    const QPointF direction = across->direction();
    return QPointF(kGuideLength * direction.y(), -kGuideLength * direction.x());
}

void CRectangleNode::showPixmap(const QPixmap* pixmap)
{
    // The bounding rectangle follows the pixmap's size, so the scene is told before it changes.
    prepareGeometryChange();
    m_currentPixmap = pixmap;
    update();
}

void CRectangleNode::focusInEvent(QFocusEvent* event)
{
    QGraphicsObject::focusInEvent(event);
    showPixmap(m_focusedPixmap);
}

void CRectangleNode::focusOutEvent(QFocusEvent* event)
{
    QGraphicsObject::focusOutEvent(event);
    // The normal look returns only when the node no longer has focus.
    if (!hasFocus())
        showPixmap(m_normalPixmap);
}

void CRectangleNode::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsObject::hoverEnterEvent(event);
    setHoverLook(true);
}

void CRectangleNode::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsObject::hoverLeaveEvent(event);
    setHoverLook(false);
}

void CRectangleNode::setHoverLook(bool hovered)
{
    // The focused look wins over hover: hover changes nothing while the node has focus.
    if (!hasFocus())
        showPixmap(hovered ? m_hoverPixmap : m_normalPixmap);
}

// The first edge added fills the first slot, and each later one fills the second.
void CRectangleNode::addEdge(CEdge* edge)
{
    (m_firstEdge ? m_secondEdge : m_firstEdge) = edge;
}

void CRectangleNode::setConstrainToImage(bool constrain)
{
    m_constrainToImage = constrain;
}

void CRectangleNode::setVisible(bool visible)
{
    m_visible = visible;
    QGraphicsObject::setVisible(visible);
}

// Gives the node focus and, when the first view is a CBaseGraphicsView, centres that view on the
// node.
void CRectangleNode::setFocus()
{
    QGraphicsObject::setFocus(Qt::OtherFocusReason);
    const QList<QGraphicsView*> views = scene() ? scene()->views() : QList<QGraphicsView*>();
    if (auto* view = views.isEmpty() ? nullptr : qobject_cast<CBaseGraphicsView*>(views.first()))
        view->centerOnScenePoint(pos());
}

QByteArray CRectangleNode::serialize()
{
    // A scene without size is the one emptied between two pictures: no place
    // to keep. A node that never was on a scene has no place at all.
    const bool sized = m_sceneRect.width() != 0 && m_sceneRect.height() != 0;
    ASSERT_X(sized || !m_sceneRect.isNull(), "a node is saved before it was on a scene");
    // Uses the stored m_sceneRect rather than the current scene's rectangle. For example, pos
    // (200,150) with an 800×600 rect is saved as (0.25,0.25).
    const QPointF relative = sized ? QPointF(pos().x() / m_sceneRect.width(), pos().y() / m_sceneRect.height())
                                   : QPointF();
    return writeStateBlob({{kItemPositionKey, relative}, {kItemVisibleKey, m_visible}});
}

void CRectangleNode::deserialize(const QByteArray& state, bool, const QString&)
{
    const StateMap entries = readStateBlob(state);
    // A missing position or visibility entry leaves that property unchanged.
    if (entries.contains(kItemPositionKey)) {
        const QPointF relative = entries.value(kItemPositionKey).toPointF();
        // Scaled back by the stored rectangle, so a node restored against another rectangle keeps
        // its proportions.
        setPos(relative.x() * m_sceneRect.width(), relative.y() * m_sceneRect.height());
    }
    if (entries.contains(kItemVisibleKey))
        setVisible(entries.value(kItemVisibleKey).toBool());
}

bool CRectangleNode::isEqual(const QByteArray& first, const QByteArray& second)
{
    // Two states are equal only when their bytes match.
    return first == second;
}

QString CRectangleNode::id()
{
    // A fixed type id shared by every node, independent of m_name.
    return QStringLiteral("rectangleNode");
}
