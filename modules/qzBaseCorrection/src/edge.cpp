// The edge's geometry, looks and state blob.

#include "qzBaseCorrection/edge.h"

#include "interfaces/stateBlob.h"
#include "qzBaseCorrection/rectangleNode.h"
#include "sceneItemEngine.h"
#include "utilsDll/logging.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QtMath>

namespace {

// Colour of both pens until setColor is called.
const QColor kLineColor(193, 248, 0);
// One below the nodes' Z value (1002), so nodes are drawn above edges and receive clicks first.
const qreal kEdgeZ = 1001;
// Device pixels to each side of the line that can be grabbed.
const qreal kGrabWidth = 10;

// Squared distance is enough for comparing which node is nearer, and needs no square root.
qreal squaredDistance(const QPointF& a, const QPointF& b)
{
    const QPointF d = a - b;
    return d.x() * d.x() + d.y() * d.y();
}

} // namespace

// The edge registers itself with both nodes, so each node can draw guides from the edge's
// direction. Its border points and direction are only set by adjustToSceneRect.
CEdge::CEdge(CRectangleNode* first, CRectangleNode* second, const QString& name)
    : m_firstNode(first), m_secondNode(second), m_name(name)
{
    // Width 0 makes a cosmetic pen, one device pixel wide at any zoom.
    m_linePen = QPen(QBrush(kLineColor), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    m_extensionPen = QPen(QBrush(kLineColor), 0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    // Sets the pen widths and dash pattern and resets the nodes' hover look, so both nodes must
    // already be valid here.
    setHighlighted(false);
    setAcceptHoverEvents(true);
    first->addEdge(this);
    second->addEdge(this);
    // The cursor's hotspot is the middle of its pixmap.
    const QPixmap cursor(QStringLiteral(":/icons/cursors/moveAll.png"));
    setCursor(QCursor(cursor, cursor.width() / 2, cursor.height() / 2));
    setZValue(kEdgeZ);
    // Uses the base call, so construction does not touch the stored visibility flag.
    QGraphicsObject::setVisible(false);
}

// The crossing belongs to the border point of the node it is nearer to;
// a border point already taken keeps its first crossing.
void CEdge::takeBorderCrossing(const QPointF& crossing, bool taken[2])
{
    const QPointF p1 = m_firstNode->pos();
    const QPointF p2 = m_secondNode->pos();
    // On a tie the crossing goes to the second node: index 1.
    const int index = squaredDistance(crossing, p2) <= squaredDistance(crossing, p1) ? 1 : 0;
    if (taken[index])
        return;
    taken[index] = true;
    m_borderPoints[index] = crossing;
    ++m_borderPointCount;
}

// Finds where the infinite line through both nodes meets the rectangle's border and keeps up to
// two crossings. Index 0 is the one nearer the first node. For example, nodes (100,50) and
// (100,150) in rect 0..400 × 0..300 give (100,0) at index 0 and (100,300) at index 1, and the
// second loop then stops at once.
void CEdge::adjustToSceneRect(const QRectF& rect)
{
    // The bounding rectangle is derived from the border points, so the scene must be told before
    // they change.
    prepareGeometryChange();
    m_borderPointCount = 0;
    bool taken[2] = {false, false};
    const QPointF p1 = m_firstNode->pos();
    const QPointF p2 = m_secondNode->pos();

    for (qreal y : {rect.top(), rect.bottom()}) {
        // A horizontal line never meets the top or bottom, and this also avoids a division by
        // zero.
        if (p2.y() == p1.y())
            break;
        const qreal x = p1.x() + (y - p1.y()) * (p2.x() - p1.x()) / (p2.y() - p1.y());
        if (rect.left() <= x && x <= rect.right())
            takeBorderCrossing(QPointF(x, y), taken);
    }
    for (qreal x : {rect.left(), rect.right()}) {
        // Stops after two crossings. A line through a corner meets two sides there, and the taken
        // flags keep only the first crossing per node.
        if (m_borderPointCount >= 2 || p2.x() == p1.x())
            break;
        const qreal y = p1.y() + (x - p1.x()) * (p2.y() - p1.y()) / (p2.x() - p1.x());
        if (rect.top() <= y && y <= rect.bottom())
            takeBorderCrossing(QPointF(x, y), taken);
    }

    const QPointF d = p2 - p1;
    const qreal length = qSqrt(d.x() * d.x() + d.y() * d.y());
    // Unit vector from the first node to the second. It is zero when the nodes are within one unit
    // of each other, which gives the nodes' guides along this edge zero length.
    m_direction = length > 1 ? d / length : QPointF();
    // The nodes repaint, since their guide lines use this edge's direction.
    m_firstNode->update();
    m_secondNode->update();
    // The items must not make the scene grow beyond the picture.
    if (scene())
        scene()->setSceneRect(rect);
}

QPainterPath CEdge::shape() const
{
    QPainterPath path;
    const QPointF v = m_borderPoints[0] - m_borderPoints[1];
    const qreal length = qSqrt(v.x() * v.x() + v.y() * v.y());
    // Empty when there are fewer than two crossings or they coincide, which avoids dividing by a
    // zero length.
    if (m_borderPointCount != 2 || length == 0)
        return path;
    // Converts the grab width from device pixels to scene units with the first view's scale. At
    // zoom 2, the band reaches 5 scene units to each side. Without a view, the scale stays 1.
    QPointF scale(1, 1);
    const QList<QGraphicsView*> views = scene() ? scene()->views() : QList<QGraphicsView*>();
    if (!views.isEmpty())
        scale = QPointF(views.first()->viewportTransform().m11(), views.first()->viewportTransform().m22());
    // A perpendicular to the border segment, scaled to the grab width on each axis.
    const QPointF normal(kGrabWidth * v.y() / (scale.x() * length), -kGrabWidth * v.x() / (scale.y() * length));
    path.addPolygon(QPolygonF({m_borderPoints[0] - normal, m_borderPoints[0] + normal, m_borderPoints[1] + normal,
                               m_borderPoints[1] - normal, m_borderPoints[0] - normal}));
    path.closeSubpath();
    return path;
}

QRectF CEdge::boundingRect() const
{
    // Follows the shape, so it also changes with the view's zoom.
    return shape().controlPointRect();
}

// Drawn in device pixels, so the lines keep their width at every zoom.
void CEdge::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_borderPointCount != 2)
        return;
    // Maps the points to device coordinates and then draws with an identity transform, so the
    // cosmetic pens are not scaled.
    const QTransform toDevice = painter->worldTransform();
    painter->save();
    painter->setWorldTransform(QTransform());
    const QPointF first = toDevice.map(m_firstNode->pos());
    const QPointF second = toDevice.map(m_secondNode->pos());
    painter->setPen(m_extensionPen);
    // Dashed from border point 0 to the first node, and from the second node to border point 1.
    // This relies on takeBorderCrossing putting each crossing next to its nearer node.
    painter->drawLine(toDevice.map(m_borderPoints[0]), first);
    painter->drawLine(second, toDevice.map(m_borderPoints[1]));
    painter->setPen(m_linePen);
    painter->drawLine(first, second);
    painter->restore();
}

void CEdge::setColor(const QColor& color)
{
    m_linePen.setColor(color);
    m_extensionPen.setColor(color);
    update();
}

// A dash of 7 pixels either way: the wide pen draws its pattern at twice the size.
void CEdge::setHighlighted(bool highlighted)
{
    // Width 0 is the thin cosmetic pen, and 2 is the highlighted one.
    const qreal width = highlighted ? 2 : 0;
    m_linePen.setWidthF(width);
    m_extensionPen.setWidthF(width);
    m_extensionPen.setDashPattern(highlighted ? QVector<qreal>{3.5, 3.5} : QVector<qreal>{7, 7});
    // The edge's two nodes take the hover look too, so hovering the edge marks its ends.
    m_firstNode->setHoverLook(highlighted);
    m_secondNode->setHoverLook(highlighted);
    update();
}

void CEdge::setConstrainToImage(bool constrain)
{
    m_constrainToImage = constrain;
}

void CEdge::setVisible(bool visible)
{
    // The stored flag is what serialize saves, separately from Qt's own visibility.
    m_visible = visible;
    QGraphicsObject::setVisible(visible);
}

void CEdge::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsObject::hoverEnterEvent(event);
    setHighlighted(true);
}

void CEdge::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsObject::hoverLeaveEvent(event);
    setHighlighted(false);
}

QByteArray CEdge::serialize()
{
    const QSizeF size = scene() ? scene()->sceneRect().size() : QSizeF();
    // A scene without size is the one emptied between two pictures: no place
    // to keep. An edge on no scene has no place at all.
    const bool sized = size.width() != 0 && size.height() != 0;
    ASSERT_X(sized || scene(), "an edge is saved while on no scene");
    // Stored as fractions of the scene size, so a picture of another size keeps the proportion.
    // For example, pos (200,150) in an 800×600 scene is saved as (0.25,0.25).
    const QPointF relative = sized ? QPointF(pos().x() / size.width(), pos().y() / size.height()) : QPointF();
    return writeStateBlob({{kItemPositionKey, relative}, {kItemVisibleKey, m_visible}});
}

void CEdge::deserialize(const QByteArray& state, bool, const QString&)
{
    // An empty state leaves the edge unchanged.
    if (state.isEmpty())
        return;
    const StateMap entries = readStateBlob(state);
    ASSERT_X(entries.contains(kItemPositionKey), "an edge state without position");
    ASSERT_X(entries.contains(kItemVisibleKey), "an edge state without visibility");
    const QSizeF size = scene() ? scene()->sceneRect().size() : QSizeF();
    const QPointF relative = entries.value(kItemPositionKey).toPointF();
    setPos(relative.x() * size.width(), relative.y() * size.height());
    setVisible(entries.value(kItemVisibleKey).toBool());
}

bool CEdge::isEqual(const QByteArray& first, const QByteArray& second)
{
    // Two states are equal only when their bytes match.
    return first == second;
}

QString CEdge::id()
{
    // A fixed type id shared by every edge, independent of m_name.
    return QStringLiteral("edgeNode");
}
