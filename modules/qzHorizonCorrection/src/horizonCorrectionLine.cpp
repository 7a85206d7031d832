// The horizon line of each set: its angle, its default place, its rotation,
// and the line of one set following the other inside the scene.

#include "qzHorizonCorrection/horizonCorrection.h"

#include "interfaces/IProcessEngine.h"
#include "interfaces/correctionModuleHost.h"
#include "qzBaseCorrection/rectangleNode.h"
#include "qzHorizonCorrection/horizonCorrectionItems.h"
#include "utilsDll/logging.h"

#include <QGraphicsScene>
#include <QTransform>

// Angle of the leftTop–rightTop line for the current mode. With mapped set, both ends are first
// scaled forward by the ratio found in the engine's last input parameters. The result is empty
// when the ends nearly coincide.
std::optional<double> CHorizonCorrection::computeLineAngle(const CHorizonCorrectionItems* items, bool mapped)
{
    QPointF first = items->leftTop->scenePos();
    QPointF second = items->rightTop->scenePos();
    if (mapped) {
        const Orvo::Dictionary rendered = host()->processEngine()->getLastTransformInParams();
        first = scalePointByHVRatio(first, rendered, true);
        second = scalePointByHVRatio(second, rendered, true);
    }
    return lineAngle(first, second, m_correctionMode);
}

// Not offset by the scene rectangle's origin, as the scenes start at (0, 0).
void CHorizonCorrection::placeDefaultLine(CHorizonCorrectionItems* items, int tool)
{
    // Without a scene there is no rectangle to size the line by, so the set is left unchanged.
    if (!items->leftTop->scene())
        return;
    const QRectF rect = items->leftTop->scene()->sceneRect();
    // Positions are quarters of the scene. For an 800×600 scene, w=200 and h=150: the horizontal
    // tool puts the line at (200,300)–(600,300) and the other two nodes at (400,150) and
    // (400,450). With no tool, only the bottom nodes move, to (0,600) and (800,600).
    const qreal w = rect.width() / 4;
    const qreal h = rect.height() / 4;
    switch (tool) {
    case HorizontalHorizonTool:
        items->leftTop->setPos(w, 2 * h);
        items->rightTop->setPos(3 * w, 2 * h);
        items->leftBottom->setPos(2 * w, h);
        items->rightBottom->setPos(2 * w, 3 * h);
        break;
    case VerticalHorizonTool:
        items->leftTop->setPos(2 * w, h);
        items->rightTop->setPos(2 * w, 3 * h);
        items->leftBottom->setPos(w, 2 * h);
        items->rightBottom->setPos(3 * w, 2 * h);
        break;
    default:
        items->leftBottom->setPos(0, 4 * h);
        items->rightBottom->setPos(4 * w, 4 * h);
        break;
    }
    // Saved lines are dropped, so a later restoreLine falls back to this placement.
    items->clearSavedLines();
}

void CHorizonCorrection::rotateLineAboutPoint(CHorizonCorrectionItems* items, const QPointF& centre, double degrees)
{
    // Translating to the centre, rotating and translating back turns the points about centre
    // rather than the scene origin.
    const QTransform rotation = QTransform().translate(centre.x(), centre.y()).rotate(degrees).translate(-centre.x(),
                                                                                                       -centre.y());
    // Source and target are the same set, so the rotation happens in place and still passes
    // through syncLine's clipping.
    syncItemsPositionsByTransform(items, items, rotation);
}

void CHorizonCorrection::syncItemsPositions(CCorrectionItems* from, CCorrectionItems* to, int mode)
{
    // Callers pass 1 when copying after to before, and 0 when copying before to after.
    syncLine(to, mapPointsThroughEngine(from->nodesScenePositions(), mode));
}

void CHorizonCorrection::syncItemsPositionsByTransform(CCorrectionItems* from, CCorrectionItems* to,
                                                       const QTransform& transform)
{
    syncLine(to, transformPoints(from->nodesScenePositions(), transform));
}

// The line (first and fourth point) is held inside the scene of the set that follows.
void CHorizonCorrection::syncLine(CCorrectionItems* to, const QVector<QPointF>& mapped)
{
    QVector<QPointF> points = mapped;
    ASSERT_X(points.size() >= 2, "a line has two ends");
    QGraphicsScene* scene = to->leftTop ? to->leftTop->scene() : nullptr;
    if (points.size() == 4 && scene) {
        // Only with four points and a scene: points 0 and 3 are clipped to the target scene's
        // rectangle by lineKeptInRect.
        const QLineF kept = lineKeptInRect(scene->sceneRect(), QLineF(points[0], points[3]));
        points[0] = kept.p1();
        points[3] = kept.p2();
    }
    const QVector<CRectangleNode*> nodes = to->nodes();
    ASSERT_X(nodes.size() == points.size(), "one point for each node");
    // If the counts differ, only as many nodes as there are points are moved.
    for (int i = 0; i < qMin(nodes.size(), points.size()); ++i)
        nodes[i]->setPos(points[i]);
}
