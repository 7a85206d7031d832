// The perspective tools: choosing one, placing its handles, and sending the
// handles to the engine.

#include "qzKeystoningCorrection/keystoningCorrection.h"

#include "baseStandaloneApplication/applicationInterface.h"
#include "engineHelpers/CEutils.h"
#include "interfaces/IProcessEngine.h"
#include "interfaces/correctionModuleHost.h"
#include "Orvo/ParameterKeys.h"
#include "qzBaseCorrection/keystoning8PointsItems.h"
#include "qzBaseCorrection/rectangleNode.h"
#include "qzKeystoningCorrection/keystoningToolPane.h"
#include "undo/undoController.h"
#include "utilsDll/debugOutput.h"
#include "utilsDll/logging.h"

#include <QDebug>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QTransform>

namespace {

// Mapping mode of the engine: before-picture positions to original-picture pixels.
const int kBeforeToSource = 2;

// The tools by the names the settings panel reports.
const QMap<int, QString> kToolIdentifiers{{CKeystoningCorrection::HorizontalTool, "HorizontalCorrection"},
                                          {CKeystoningCorrection::VerticalTool, "VerticalCorrection"},
                                          {CKeystoningCorrection::RectangleTool, "RectangleCorrection"},
                                          {CKeystoningCorrection::EightPointsTool, "8PointsCorrection"}};

// Inclusive range: a handle exactly on the picture's edge gives 0 or 1.
bool isNormalised(qreal coordinate)
{
    return coordinate >= 0 && coordinate <= 1;
}

} // namespace

void CKeystoningCorrection::activateSpecificCorrection(const QString& tool)
{
    ASSERT_X(currentItems(), "a tool is chosen before the item sets exist");
    // An unknown name gives NoTool: no tool is shown, m_toolType keeps its value and only Preview
    // is disabled.
    const int type = kToolIdentifiers.key(tool, NoTool);
    if (type != NoTool) {
        for (CCorrectionItems* items : {afterItems(), beforeItems()}) {
            switch (type) {
            case HorizontalTool:
                items->showHorizontalCorrectionTool();
                break;
            case VerticalTool:
                items->showVerticalCorrectionTool();
                break;
            case RectangleTool:
                items->showRectangleCorrectionTool();
                break;
            default:
                // Reached only by the eight-point tool, since NoTool was filtered out above.
                items->show8PointsCorrectionTool();
                break;
            }
        }
        activateTool(type);
    }
    emit setPreviewButtonEnabled(false);
}

void CKeystoningCorrection::activateTool(int type)
{
    const bool isCurrent = host()->currentCorrectionId() == id();
    m_toolType = type;
    // Only the first activation while m_firstUsage is set places the handles; switching tools
    // later keeps them where the user left them.
    if (m_firstUsage) {
        m_firstUsage = false;
        resetItemsPositions(beforeItems());
        resetItemsPositions(afterItems());
    }
    if (m_toolPane)
        m_toolPane->setToolPage(type == EightPointsTool ? 1 : 0);
    // Other scene items are deactivated before the chosen tool is coloured and shown.
    host()->deactivateAllSceneItems();
    setToolColor(toolColor());
    setHorizontalLinesColor(horizontalLinesColor());
    showChosenTool(isCurrent);
}

// Not offset by the scene rectangle's origin, as the scenes start at (0, 0).
void CKeystoningCorrection::resetItemsPositions(CCorrectionItems* items)
{
    if (!items || !items->leftTop || !items->leftTop->scene())
        return;
    // Example: an 800 by 600 scene puts the handles at (200, 150), (600, 150), (200, 450) and
    // (600, 450), and the eight-point tool goes to its own defaults.
    const QRectF rect = items->leftTop->scene()->sceneRect();
    const qreal w = rect.width();
    const qreal h = rect.height();
    items->leftTop->setPos(w / 4, h / 4);
    items->rightTop->setPos(3 * w / 4, h / 4);
    items->leftBottom->setPos(w / 4, 3 * h / 4);
    items->rightBottom->setPos(3 * w / 4, 3 * h / 4);
    items->eightPointsItems->setDefaultPositions();
    emit setPreviewButtonEnabled(false);
}

// The before handles are sent whichever set is current: the base keeps both
// sets in step.
bool CKeystoningCorrection::applyPartially()
{
    ASSERT_X(currentItems(), "handles are applied before the item sets exist");
    // With no tool nothing is sent and false is returned, which applyCorrection passes on through
    // partially.
    if (m_toolType == NoTool)
        return false;
    // The before set's four corner handles, in the order nodesScenePositions gives them, as 0 to 1
    // original-picture coordinates.
    QVector<QPointF> points = normalizePointsOnOriginalImage(beforeItems()->nodesScenePositions());
    ASSERT_X(points.size() == 4, "the four handles give four points");

    Orvo::Dictionary parameters;
    parameters.SetValueForKey(Orvo::Keys::kKeystoningActive, true);
    // The output size, centre keeping and scale go with the same values on every apply.
    parameters.SetValueForKey(Orvo::Keys::kOutputImageMaxSize, 120.0);
    parameters.SetValueForKey(Orvo::Keys::kKeystoningKeepCenter, true);
    parameters.SetValueForKey(Orvo::Keys::kKeystoningScale, 100);
    switch (m_toolType) {
    // The engine's "Parallel" makes the first two points one of the parallel
    // pair: the left edge for the vertical tool, the top edge for the horizontal one.
    case HorizontalTool:
        // The size check keeps the swap in range if fewer points came back; after the swap the
        // order is 0, 3, 2, 1.
        if (points.size() == 4)
            std::swap(points[1], points[3]);
        parameters.SetValueForKey(Orvo::Keys::kKeystoningMode, Orvo::Keys::kKeystoningModeParallel);
        break;
    case VerticalTool:
        parameters.SetValueForKey(Orvo::Keys::kKeystoningMode, Orvo::Keys::kKeystoningModeParallel);
        break;
    case RectangleTool:
        parameters.SetValueForKey(Orvo::Keys::kKeystoningMode, Orvo::Keys::kKeystoningModeRectangle);
        break;
    case EightPointsTool:
        parameters.SetValueForKey(Orvo::Keys::kKeystoningMode, Orvo::Keys::kKeystoningModeFourLines);
        // The eight-point tool replaces the four corners with its own eight positions.
        points = normalizePointsOnOriginalImage(beforeItems()->eightPointsItems->scenePositions());
        ASSERT_X(points.size() == 8, "the eight-point tool gives eight points");
        break;
    default:
        ASSERT_X(false, "an unknown perspective tool");
        parameters.SetValueForKey(Orvo::Keys::kKeystoningMode, "");
        break;
    }
    // An identity transform goes as the previous backward homography on every apply.
    setTransformToDictionary(parameters, Orvo::Keys::kKeystoningPreviousHomographyBackward, QTransform());

    IProcessEngine* engine = host()->processEngine();
    // The result reports only the parameter call; the points are sent and Preview disabled either
    // way.
    const bool result = engine->addCEDictionaryParameters(parameters);
    qCDebug(ORVO_lmrv2::developerOutput) << "Keystoning points:" << points;
    engine->setNormolizedKeystoningPointsOnOriginalImage(points);
    emit setPreviewButtonEnabled(false);
    return result;
}

// Source space is the original picture as stored, in its own pixels, whatever
// the turn and the corrections of the before picture.
QVector<QPointF> CKeystoningCorrection::normalizePointsOnOriginalImage(const QVector<QPointF>& points)
{
    // Example: a handle the engine maps to (1500, 1000) on a 3000 by 2000 original gives (0.5,
    // 0.5); a zero width or height gives 0 on that axis.
    IProcessEngine* engine = getApplicationProcessEngine();
    ASSERT_X_RETURN_VALUE(engine, "the application hands out the process engine", QVector<QPointF>());
    const QSize size = engine->getOriginalImageSize();
    QVector<QPointF> normalised;
    for (const QPointF& mapped : engine->mapPoints(points, kBeforeToSource)) {
        const qreal x = size.width() != 0 ? mapped.x() / size.width() : 0.0;
        const qreal y = size.height() != 0 ? mapped.y() / size.height() : 0.0;
        ASSERT_X(isNormalised(x), "a handle left the original picture horizontally");
        ASSERT_X(isNormalised(y), "a handle left the original picture vertically");
        normalised.append(QPointF(x, y));
    }
    return normalised;
}

void CKeystoningCorrection::applyCorrection(bool* partially)
{
    // The handles go first, then the changed-by flags, then the handle groups are hidden;
    // partially, when given, gets the apply result.
    const bool applied = applyPartially();
    sendChangedByFlags();
    hideSceneItemGroups();
    if (partially)
        *partially = applied;
}

void CKeystoningCorrection::touchAdditionalControl(const QString&)
{
    sendChangedByFlags();
}

void CKeystoningCorrection::sendChangedByFlags()
{
    IProcessEngine* engine = host()->processEngine();
    // Each flag is only ever sent as true; the two members are cleared only by resetModule.
    if (m_changedByTool)
        engine->onCEPropertyBoolChanged(Orvo::Keys::kKeystoningChangedByTool, true);
    if (m_changedBySlider)
        engine->onCEPropertyBoolChanged(Orvo::Keys::kKeystoningChangedBySlider, true);
}

void CKeystoningCorrection::applyManuallyPartially()
{
    applyPartially();
    // The undo step is created after the handles have gone to the engine.
    CUndoController::instance()->createUndoCommand(QStringLiteral("Keystoning correction partially applied"));
}
