// Building the item sets and keeping them in step through the engine.

#include "qzBaseCorrection/baseKeystoningCorrection.h"

#include "baseImageView/baseGraphicsView.h"
#include "qzBaseCorrection/edge.h"
#include "qzBaseCorrection/keystoning8PointsItems.h"
#include "qzBaseCorrection/rectangleNode.h"
#include "qzStandaloneHelpClass/focusController.h"
#include "sceneItemEngine.h"
#include "utilsDll/debugOutput.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

#include <QApplication>
#include <QDebug>
#include <QGraphicsItemGroup>

CBaseKeystoningCorrection::CBaseKeystoningCorrection(const LinePointPixmaps* pixmaps, int order)
    : CBaseCorrectionModule(order), m_pixmaps(pixmaps)
{
}

// Takes ownership of both item sets and replaces any earlier ones; initializeSceneItems fills them
// later.
void CBaseKeystoningCorrection::setItemSets(std::unique_ptr<CCorrectionItems> before,
                                            std::unique_ptr<CCorrectionItems> after)
{
    m_beforeItems = std::move(before);
    m_afterItems = std::move(after);
}

// Fills one set with four corner nodes, four edges joining them and the eight-point items, all
// placed in the group; nothing happens if either argument is null. Every name carries the prefix,
// so "before" gives "beforeLeftTop".
void CBaseKeystoningCorrection::initializeSceneItems(QGraphicsItemGroup* group, CCorrectionItems* items,
                                                     const QString& prefix)
{
    if (!group || !items)
        return;
    // Nodes are created without a parent and reach the scene only through the group below.
    auto node = [&](const char* name) { return new CRectangleNode(nullptr, m_pixmaps, prefix + name); };
    items->leftTop = node("LeftTop");
    items->leftBottom = node("LeftBottom");
    items->rightBottom = node("RightBottom");
    items->rightTop = node("RightTop");
    // Clockwise on the screen.
    new FocusController(this, {items->leftTop, items->rightTop, items->rightBottom, items->leftBottom});
    for (CRectangleNode* corner : {items->leftTop, items->leftBottom, items->rightTop, items->rightBottom})
        connectNode(corner);

    // Each corner ends up with exactly two edges, for example leftTop with left and top, which is
    // all a node keeps.
    items->left = new CEdge(items->leftTop, items->leftBottom, prefix + QStringLiteral("Left"));
    items->right = new CEdge(items->rightTop, items->rightBottom, prefix + QStringLiteral("Right"));
    items->top = new CEdge(items->leftTop, items->rightTop, prefix + QStringLiteral("Top"));
    items->bottom = new CEdge(items->leftBottom, items->rightBottom, prefix + QStringLiteral("Bottom"));
    for (CEdge* edge : items->edges())
        connectEdge(edge);

    for (QGraphicsItem* item : std::initializer_list<QGraphicsItem*>{
             items->leftTop, items->leftBottom, items->rightTop, items->rightBottom, items->left, items->right,
             items->top, items->bottom})
        group->addToGroup(item);

    items->eightPointsItems = new Ckeystoning8PointsItems(this, m_pixmaps, prefix);
    items->eightPointsItems->addToGroup(group);
    // The eight-point items start hidden, so the four-corner mode is what shows first.
    items->eightPointsItems->setVisible(false);
    items->eightPointsItems->connectToModule(this);
}

void CBaseKeystoningCorrection::connectNode(CRectangleNode* node)
{
    connect(node, &CRectangleNode::onMouseReleaseEventSignal, this, &CBaseKeystoningCorrection::onMouseReleaseEvent);
    connect(node, &CRectangleNode::onKeyReleaseEventSignal, this, &CBaseKeystoningCorrection::onKeyReleaseEvent);
    connect(node, &CRectangleNode::posChangedAfterKeyPress, this,
            &CBaseKeystoningCorrection::itemPosChangedAfterKeyPress);
    connect(node, &CRectangleNode::posChangedAfterScript, this, &CBaseKeystoningCorrection::onScriptEvent);
}

void CBaseKeystoningCorrection::connectEdge(CEdge* edge)
{
    connect(edge, &CEdge::onMouseReleaseEventSignal, this, &CBaseKeystoningCorrection::onMouseReleaseEvent);
}

bool CBaseKeystoningCorrection::isCurrentSceneItemsBefore() const
{
    // A null current set counts as neither set, so both queries return false until a set is
    // chosen.
    return m_currentItems && m_currentItems == m_beforeItems.get();
}

bool CBaseKeystoningCorrection::isCurrentSceneItemsAfter() const
{
    return m_currentItems && m_currentItems == m_afterItems.get();
}

// States are equal only when they match byte for byte.
bool CBaseKeystoningCorrection::isEqual(const QByteArray& first, const QByteArray& second)
{
    return first == second;
}

QVector<QPointF> CBaseKeystoningCorrection::mapPointsThroughEngine(const QVector<QPointF>& points, int mode)
{
    IProcessEngine* engine = sceneItemEngine();
    // Without an engine the points pass through unchanged.
    const QVector<QPointF> mapped = engine ? engine->mapPoints(points, mode) : points;
    qCDebug(ORVO_lmrv2::developerOutput) << "input Point = " << points << " Output points = " << mapped;
    return mapped;
}

QVector<QPointF> CBaseKeystoningCorrection::transformPoints(const QVector<QPointF>& points,
                                                            const QTransform& transform)
{
    QVector<QPointF> mapped;
    for (const QPointF& point : points)
        mapped.append(transform.map(point));
    return mapped;
}

namespace {

void placeNodes(const QVector<CRectangleNode*>& nodes, const QVector<QPointF>& positions)
{
    // Nodes and positions are paired by index up to the shorter list, so extra positions are
    // ignored and surplus nodes keep their place.
    for (int i = 0; i < nodes.size() && i < positions.size(); ++i)
        nodes[i]->setPos(positions[i]);
}

} // namespace

void CBaseKeystoningCorrection::syncItemsPositions(CCorrectionItems* from, CCorrectionItems* to, int mode)
{
    // Both the corners and the eight points are mapped, so the other set matches whichever mode is
    // visible.
    placeNodes(to->nodes(), mapPointsThroughEngine(from->nodesScenePositions(), mode));
    to->eightPointsItems->setScenePositions(mapPointsThroughEngine(from->eightPointsItems->scenePositions(), mode));
}

void CBaseKeystoningCorrection::syncItemsPositionsByTransform(CCorrectionItems* from, CCorrectionItems* to,
                                                             const QTransform& transform)
{
    placeNodes(to->nodes(), transformPoints(from->nodesScenePositions(), transform));
    to->eightPointsItems->setScenePositions(transformPoints(from->eightPointsItems->scenePositions(), transform));
}

void CBaseKeystoningCorrection::sceneItemMoved(const CRectangleNode*, const CEdge*, bool)
{
    ASSERT_X(m_currentItems, "an item moved while no set is current");
    // The set being edited is the source, and the other set is recomputed through the engine in
    // the matching direction; anything other than the after set goes from before to after.
    if (isCurrentSceneItemsAfter())
        syncItemsPositions(m_afterItems.get(), m_beforeItems.get(), AfterToBefore);
    else
        syncItemsPositions(m_beforeItems.get(), m_afterItems.get(), BeforeToAfter);
}

void CBaseKeystoningCorrection::placeItemsFromCEPoints()
{
    IProcessEngine* engine = sceneItemEngine();
    if (!engine)
        return;
    QVector<QPointF> points = engine->getNormolizedKeystoningPointsOnOriginalImage();
    qCDebug(ORVO_lmrv2::developerOutput) << "normalized CE point = " << points;
    // Normalised to the original picture as stored, as the perspective tool normalises them.
    const QSize source = engine->getOriginalImageSize();
    // Normalised points scale by the original size; for example, (0.5, 0.25) on a 4000 x 3000
    // picture becomes (2000, 750).
    for (QPointF& point : points)
        point = QPointF(point.x() * source.width(), point.y() * source.height());
    qCDebug(ORVO_lmrv2::developerOutput) << "CE point = " << points;

    // Four points place the corners and eight place the eight-point items; any other count changes
    // nothing.
    if (points.size() == 4) {
        const QVector<QPointF> before = engine->mapPoints(points, SourceToBefore);
        qCDebug(ORVO_lmrv2::developerOutput) << "before point = " << before;
        placeNodes(m_beforeItems->nodes(), before);
        const QVector<QPointF> after = engine->mapPoints(points, SourceToAfter);
        qCDebug(ORVO_lmrv2::developerOutput) << "after point = " << after;
        placeNodes(m_afterItems->nodes(), after);
    } else if (points.size() == 8) {
        m_beforeItems->eightPointsItems->setScenePositions(engine->mapPoints(points, SourceToBefore));
        m_afterItems->eightPointsItems->setScenePositions(engine->mapPoints(points, SourceToAfter));
    }
}

void CBaseKeystoningCorrection::itemPosChangedAfterKeyPress(const CRectangleNode* node, const CEdge*)
{
    // Acts only while a graphics view has keyboard focus; it reports the node's position and
    // whether the current set is not the after set.
    if (auto* view = qobject_cast<CBaseGraphicsView*>(QApplication::focusWidget()))
        emit view->mouseOnScenePoint(node->pos(), !isCurrentSceneItemsAfter(), true);
}

void CBaseKeystoningCorrection::onScriptEvent(const CRectangleNode* node)
{
    // A script placement syncs the other set just as a drag does, without Ctrl.
    sceneItemMoved(node, nullptr, false);
}
