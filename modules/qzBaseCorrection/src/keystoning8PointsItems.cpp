/*
 * Manages the eight-point tool: eight nodes, two on each side of the picture, joined in pairs into
 * a left, a right, a top and a bottom edge. Visibility, the image constraint, colours, scene
 * grouping and module wiring are passed on to all eight nodes and four edges. Only the nodes'
 * places and the tool's visibility flag are saved, since each edge's geometry follows its two
 * nodes. setDefaultPositions does something only once the edges are on a scene, because it reads
 * the scene rectangle through the left edge.
 */
#include "qzBaseCorrection/keystoning8PointsItems.h"

#include "interfaces/stateBlob.h"
#include "qzBaseCorrection/baseKeystoningCorrection.h"
#include "qzBaseCorrection/edge.h"
#include "qzBaseCorrection/rectangleNode.h"
#include "qzStandaloneHelpClass/focusController.h"
#include "utilsDll/logging.h"

#include <QGraphicsItemGroup>
#include <QGraphicsScene>

namespace {

// Key of the tool's own visibility flag in its state.
const char kEightPointsVisibleKey[] = "m_isVisible";
// The state keys, in the order of scenePositions().
const char* const kNodeKeys[] = {"m_leftTop",     "m_leftBottom", "m_rightBottom", "m_rightTop",
                                 "m_bottomRight", "m_bottomLeft", "m_topRight",    "m_topLeft"};

} // namespace

// Each item's name is the prefix, then "8Points", then its position; for example, prefix "P" gives
// "P8PointsLeftTop". The nodes are created with no parent item.
Ckeystoning8PointsItems::Ckeystoning8PointsItems(QObject* parent, const LinePointPixmaps* pixmaps,
                                                 const QString& prefix)
    : QObject(parent)
{
    const QString names = prefix + QStringLiteral("8Points");
    auto node = [&](const char* name) { return new CRectangleNode(nullptr, pixmaps, names + name); };
    m_leftTop = node("LeftTop");
    m_leftBottom = node("LeftBottom");
    m_rightTop = node("RightTop");
    m_rightBottom = node("RightBottom");
    m_topLeft = node("TopLeft");
    m_topRight = node("TopRight");
    m_bottomLeft = node("BottomLeft");
    m_bottomRight = node("BottomRight");
    // The nodes are listed in order around the outline, starting at the top pair's left node.
    new FocusController(this, {m_topLeft, m_topRight, m_rightTop, m_rightBottom, m_bottomRight, m_bottomLeft,
                               m_leftBottom, m_leftTop});
    // Each node belongs to only one edge, so each node's second edge slot stays empty. The right
    // edge starts at its lower node.
    m_left = new CEdge(m_leftTop, m_leftBottom, names + QStringLiteral("Left"));
    m_right = new CEdge(m_rightBottom, m_rightTop, names + QStringLiteral("Right"));
    m_top = new CEdge(m_topLeft, m_topRight, names + QStringLiteral("Top"));
    m_bottom = new CEdge(m_bottomLeft, m_bottomRight, names + QStringLiteral("Bottom"));
    // The tool starts hidden, with every node and edge hidden too.
    setVisible(false);
}

QVector<CRectangleNode*> Ckeystoning8PointsItems::nodes() const
{
    // This order is also the order of kNodeKeys and of scenePositions(). The state keys are
    // matched by index, so reordering either list mixes up saved places.
    return {m_leftTop, m_leftBottom, m_rightBottom, m_rightTop, m_bottomRight, m_bottomLeft, m_topRight, m_topLeft};
}

QVector<CEdge*> Ckeystoning8PointsItems::lines() const
{
    return {m_left, m_right, m_top, m_bottom};
}

QByteArray Ckeystoning8PointsItems::toByteArray()
{
    StateMap state;
    const QVector<CRectangleNode*> ordered = nodes();
    for (int i = 0; i < ordered.size(); ++i)
        state.insert(kNodeKeys[i], ordered[i]->serialize());
    state.insert(kEightPointsVisibleKey, m_visible);
    return writeStateBlob(state);
}

void Ckeystoning8PointsItems::restoreState(QByteArray state)
{
    const StateMap entries = readStateBlob(state);
    const QVector<CRectangleNode*> ordered = nodes();
    for (int i = 0; i < ordered.size(); ++i)
        ordered[i]->deserialize(entries.value(kNodeKeys[i]).toByteArray(), false, QString());
    // The tool is hidden when the flag is absent.
    setVisible(entries.value(kEightPointsVisibleKey, false).toBool());
}

QVector<QPointF> Ckeystoning8PointsItems::scenePositions() const
{
    QVector<QPointF> positions;
    for (const CRectangleNode* node : nodes())
        positions.append(node->pos());
    return positions;
}

void Ckeystoning8PointsItems::setScenePositions(const QVector<QPointF>& positions)
{
    const QVector<CRectangleNode*> ordered = nodes();
    // positions must hold exactly eight points, matched by index in nodes() order.
    ASSERT_X_RETURN(positions.size() == ordered.size(), "the eight-point tool takes eight positions");
    for (int i = 0; i < ordered.size(); ++i)
        ordered[i]->setPos(positions[i]);
}

// Not offset by the rectangle's origin, as the scenes start at (0, 0).
void Ckeystoning8PointsItems::setDefaultPositions()
{
    // Without a scene there is no rectangle to place against, so the nodes stay where they are.
    if (!m_left->scene())
        return;
    const QRectF rect = m_left->scene()->sceneRect();
    // In an 800×600 scene, w=100 and h=75. The side nodes sit at x 200 and 600, y 225 and 375, and
    // the top and bottom nodes at x 300 and 500, y 150 and 450.
    const qreal w = rect.width() / 8;
    const qreal h = rect.height() / 8;
    m_leftTop->setPos(2 * w, 3 * h);
    m_leftBottom->setPos(2 * w, 5 * h);
    m_rightTop->setPos(6 * w, 3 * h);
    m_rightBottom->setPos(6 * w, 5 * h);
    m_topLeft->setPos(3 * w, 2 * h);
    m_topRight->setPos(5 * w, 2 * h);
    m_bottomLeft->setPos(3 * w, 6 * h);
    m_bottomRight->setPos(5 * w, 6 * h);
}

void Ckeystoning8PointsItems::setLinesColors(const QColor& first, const QColor& second)
{
    // The first colour is for the vertical lines, the second for the horizontal ones.
    m_left->setColor(first);
    m_right->setColor(first);
    m_top->setColor(second);
    m_bottom->setColor(second);
}

void Ckeystoning8PointsItems::setVisible(bool visible)
{
    // This flag is what toByteArray saves.
    m_visible = visible;
    for (CEdge* line : lines())
        line->setVisible(visible);
    for (CRectangleNode* node : nodes())
        node->setVisible(visible);
}

void Ckeystoning8PointsItems::setConstrainToImage(bool constrain)
{
    for (CEdge* line : lines())
        line->setConstrainToImage(constrain);
    for (CRectangleNode* node : nodes())
        node->setConstrainToImage(constrain);
}

void Ckeystoning8PointsItems::addToGroup(QGraphicsItemGroup* group)
{
    for (CRectangleNode* node : nodes())
        group->addToGroup(node);
    for (CEdge* line : lines())
        group->addToGroup(line);
}

void Ckeystoning8PointsItems::connectToModule(CBaseKeystoningCorrection* module)
{
    // Edges are connected before nodes.
    for (CEdge* line : lines())
        module->connectEdge(line);
    for (CRectangleNode* node : nodes())
        module->connectNode(node);
}
