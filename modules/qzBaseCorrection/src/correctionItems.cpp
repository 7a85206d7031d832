/*
 * Holds one set of correction handles: four corner nodes, the four edges between them, and an
 * eight-point tool. Each setting, such as the image constraint or a colour, is passed on to every
 * item it concerns. The show… methods pick which corners and edges are visible for each correction
 * tool. The whole set is saved as one state blob, with an entry per named item plus a nested blob
 * for the eight-point items, and is restored from one.
 */
#include "qzBaseCorrection/correctionItems.h"

#include "interfaces/stateBlob.h"
#include "qzBaseCorrection/edge.h"
#include "qzBaseCorrection/keystoning8PointsItems.h"
#include "qzBaseCorrection/rectangleNode.h"
#include "utilsDll/logging.h"

namespace {

// Key of the eight-point items' nested blob inside the set's state.
const char kEightPointsKey[] = "8pointsItems";
// Appended to each name from namedItems, so "LeftTop" is stored under "LeftTopItem".
const char kItemSuffix[] = "Item";

} // namespace

QVector<CRectangleNode*> CCorrectionItems::nodes() const
{
    return {leftTop, leftBottom, rightBottom, rightTop};
}

QVector<CEdge*> CCorrectionItems::edges() const
{
    return {left, right, top, bottom};
}

// Scene coordinates in nodes() order: leftTop, leftBottom, rightBottom, rightTop.
QVector<QPointF> CCorrectionItems::nodesScenePositions() const
{
    QVector<QPointF> positions;
    for (const CRectangleNode* node : nodes())
        positions.append(node->scenePos());
    return positions;
}

void CCorrectionItems::setConstrainToImage(bool constrain)
{
    for (CRectangleNode* node : nodes())
        node->setConstrainToImage(constrain);
    for (CEdge* edge : edges())
        edge->setConstrainToImage(constrain);
    // The eight-point tool gets the same setting, so the choice holds whichever tool is shown
    // later.
    eightPointsItems->setConstrainToImage(constrain);
}

void CCorrectionItems::setEdgesColor(const QColor& color)
{
    for (CEdge* edge : edges())
        edge->setColor(color);
}

void CCorrectionItems::set8PointsLinesColors(const QColor& first, const QColor& second)
{
    // Does nothing when the set has no eight-point items.
    if (eightPointsItems)
        eightPointsItems->setLinesColors(first, second);
}

void CCorrectionItems::showLayout(const QVector<bool>& nodesShown, const QVector<bool>& edgesShown)
{
    // The flags follow this order (leftTop, rightTop, leftBottom, rightBottom), not the order of
    // nodes(). The edge flags follow edges(): left, right, top, bottom. Each flag vector must hold
    // four entries.
    const QVector<CRectangleNode*> corners{leftTop, rightTop, leftBottom, rightBottom};
    for (int i = 0; i < corners.size(); ++i)
        corners[i]->setVisible(nodesShown[i]);
    const QVector<CEdge*> sides = edges();
    for (int i = 0; i < sides.size(); ++i)
        sides[i]->setVisible(edgesShown[i]);
}

// The horizon line: the top edge through the two upper nodes.
void CCorrectionItems::showHorizonTool()
{
    // Leaves the eight-point items' visibility as it is, whereas the other tools set it.
    showLayout({true, true, false, false}, {false, false, true, false});
}

void CCorrectionItems::showHorizontalCorrectionTool()
{
    // All corners, with only the top and bottom edges.
    showLayout({true, true, true, true}, {false, false, true, true});
    eightPointsItems->setVisible(false);
}

void CCorrectionItems::showVerticalCorrectionTool()
{
    // All corners, with only the left and right edges.
    showLayout({true, true, true, true}, {true, true, false, false});
    eightPointsItems->setVisible(false);
}

void CCorrectionItems::showRectangleCorrectionTool()
{
    showLayout({true, true, true, true}, {true, true, true, true});
    eightPointsItems->setVisible(false);
}

void CCorrectionItems::show8PointsCorrectionTool()
{
    // Hides every corner and edge, so only the eight-point items remain on screen.
    showLayout({false, false, false, false}, {false, false, false, false});
    eightPointsItems->setVisible(true);
}

namespace {

// The named items of a set, with the names of their state entries.
QVector<QPair<QString, ISerializableInterface*>> namedItems(const CCorrectionItems& items)
{
    // The names are the stems of the state keys. Renaming one leaves that entry of an earlier
    // saved state unmatched.
    return {{"LeftTop", items.leftTop},   {"RightTop", items.rightTop}, {"LeftBottom", items.leftBottom},
            {"RightBottom", items.rightBottom}, {"Left", items.left},    {"Right", items.right},
            {"Top", items.top},           {"Bottom", items.bottom}};
}

} // namespace

QByteArray CCorrectionItems::toByteArray()
{
    StateMap state;
    for (const auto& item : namedItems(*this))
        state.insert(item.first + kItemSuffix, item.second->serialize());
    state.insert(kEightPointsKey, eightPointsItems->toByteArray());
    return writeStateBlob(state);
}

void CCorrectionItems::restoreState(const QByteArray& state)
{
    const StateMap entries = readStateBlob(state);
    for (const auto& item : namedItems(*this))
        item.second->deserialize(entries.value(item.first + kItemSuffix).toByteArray(), false, QString());
    // Unlike the named items, the eight-point entry must be present.
    ASSERT_X(entries.contains(kEightPointsKey), "a set's state without the eight-point items");
    eightPointsItems->restoreState(entries.value(kEightPointsKey).toByteArray());
}
