// Choosing a tool, the user's line and typed angles, and the angle's way to
// the engine.

#include "qzHorizonCorrection/horizonCorrection.h"

#include "engineHelpers/CEutils.h"
#include "interfaces/IProcessEngine.h"
#include "interfaces/correctionIds.h"
#include "interfaces/correctionModuleHost.h"
#include "Orvo/LuaSerializer.h"
#include "Orvo/ParameterKeys.h"
#include "qzBaseCorrection/edge.h"
#include "qzBaseCorrection/rectangleNode.h"
#include "qzHorizonCorrection/horizonCorrectionItems.h"
#include "undo/customUndoCommands.h"
#include "undo/undoController.h"
#include "utilsDll/debugOutput.h"
#include "utilsDll/logging.h"

#include <QDebug>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QTransform>

#include <cmath>
#include <string>

namespace {

std::string dictionaryText(const Orvo::Dictionary& dictionary)
{
    std::string text;
    Orvo::LuaSerializer(0).Write("dictionary", Orvo::Value(dictionary), text);
    return text;
}

// The angle as the panel shows it: rounded half up to one decimal.
double toOneDecimal(double degrees)
{
    return std::floor(degrees * 10 + 0.5) / 10;
}

} // namespace

void CHorizonCorrection::activateSpecificCorrection(const QString& tool)
{
    clearChangeMarkers();
    if (tool == QLatin1String("VerticalCorrection"))
        setCorrectionMode(VerticalHorizonTool);
    else if (tool == QLatin1String("HorizontalCorrection"))
        setCorrectionMode(HorizontalHorizonTool);
}

// Each tool keeps its own line: leaving a tool saves it, coming back
// restores it while the angle is still the one it was saved with.
void CHorizonCorrection::setCorrectionMode(int tool)
{
    setModuleActivity(true);
    ASSERT_X(currentItems(), "a tool is chosen before the item sets exist");
    afterItems()->showHorizonTool();
    beforeItems()->showHorizonTool();
    emit setPreviewButtonEnabled(false);
    if (m_correctionMode == NoHorizonTool) {
        placeDefaultLine(afterLine(), tool);
        syncItemsPositions(afterItems(), beforeItems(), 1);
        beforeLine()->saveLine(tool, m_rotationAngle);
    } else if (tool != m_correctionMode) {
        afterLine()->saveLine(m_correctionMode, m_rotationAngle);
        if (!afterLine()->restoreLine(tool, m_rotationAngle)) {
            placeDefaultLine(afterLine(), tool);
            afterLine()->saveLine(tool, m_rotationAngle);
        }
        syncItemsPositions(afterItems(), beforeItems(), 1);
    }
    activateTool(tool);
}

void CHorizonCorrection::activateTool(int tool)
{
    const bool isCurrent = host()->currentCorrectionId() == id();
    m_relayoutTool = true;
    if (m_correctionMode == NoHorizonTool) {
        restartTool(tool);
        m_correctionMode = tool;
    } else {
        m_correctionMode = tool;
    }
    host()->deactivateAllSceneItems();
    setToolColor(toolColor());
    showChosenTool(isCurrent);
}

void CHorizonCorrection::restartTool(int tool)
{
    placeDefaultLine(afterLine(), tool);
    syncItemsPositions(afterItems(), beforeItems(), 1);
    m_rotationAngle = 0;
    m_intermediateRotationAngle = 0;
    m_resetTool = true;
    emit onRotationAngleWasChanged(0);
}

bool CHorizonCorrection::applyPartially()
{
    return applyToEngine();
}

bool CHorizonCorrection::applyToEngine()
{
    ASSERT_X(currentItems(), "the angle is applied before the item sets exist");
    if (m_correctionMode == NoHorizonTool)
        return false;
    m_rotationAngle = m_intermediateRotationAngle;
    Orvo::Dictionary parameters;
    parameters.SetValueForKey(Orvo::Keys::kKeystoningActive, true);
    parameters.SetValueForKey(Orvo::Keys::kKeystoningHorizonActive, host()->moduleActivity(id()));
    parameters.SetValueForKey(Orvo::Keys::kOutputImageMaxSize, 120.0);
    parameters.SetValueForKey(Orvo::Keys::kKeystoningHorizon, m_rotationAngle);
    parameters.SetValueForKey(Orvo::Keys::kKeystoningKeepCenter, true);
    setTransformToDictionary(parameters, Orvo::Keys::kKeystoningPreviousHomographyBackward, QTransform());
    IProcessEngine* engine = host()->processEngine();
    const bool taken = engine->addCEDictionaryParameters(parameters);
    emit setPreviewButtonEnabled(false);
    if (taken) {
        const std::string text = dictionaryText(engine->getLastTransformInParams());
        LOG_INFO("CE dictionary before keystoning apply: " << text);
        qCDebug(ORVO_lmrv2::developerOutput) << "-----------------" << text.c_str() << "-----------------";
    }
    return taken;
}

bool CHorizonCorrection::differsFromAngles(double angle) const
{
    return angle != m_rotationAngle || angle != m_intermediateRotationAngle;
}

void CHorizonCorrection::takeAngle(double angle)
{
    if (!differsFromAngles(angle))
        return;
    m_rotationAngle = angle;
    m_intermediateRotationAngle = angle;
    applyPartially();
    emit onRotationAngleWasChanged(toOneDecimal(angle));
}

// On the after picture the measured angle waits for Preview unless Ctrl was
// held; on the before picture it applies at once.
void CHorizonCorrection::sceneItemMoved(const CRectangleNode* node, const CEdge* edge, bool controlPressed)
{
    m_changedByTool = true;
    CBaseKeystoningCorrection::sceneItemMoved(node, edge, controlPressed);
    const std::optional<double> residual = computeLineAngle(afterLine(), true);
    if (isCurrentSceneItemsAfter()) {
        if (!controlPressed)
            emit setPreviewButtonEnabled(true);
        if (residual) {
            const double angle = qBound(-90.0, *residual + m_rotationAngle, 90.0);
            if (controlPressed) {
                takeAngle(angle);
            } else if (differsFromAngles(angle)) {
                m_intermediateRotationAngle = angle;
                emit onRotationAngleWasChanged(toOneDecimal(angle));
            }
        }
    } else if (isCurrentSceneItemsBefore() && residual) {
        double angle = *residual + m_rotationAngle;
        if (angle < -90)
            angle += 180;
        if (angle > 90)
            angle -= 180;
        takeAngle(angle);
    }
    // Each moved item makes its own step, so moves of different items never merge.
    if (node)
        CUndoController::instance()->pushUndoCommand(new CGraphicsItemPosChangedByKeyEventCustomUndoCommand(
            QStringLiteral("Horizon correction scene point moved"), node));
    else if (edge)
        CUndoController::instance()->pushUndoCommand(new CGraphicsItemPosChangedByKeyEventCustomUndoCommand(
            QStringLiteral("Horizon correction scene edge moved"), edge));
}

void CHorizonCorrection::applyManuallyPartially()
{
    applyManuallyPartially(true);
}

void CHorizonCorrection::applyManuallyPartially(bool apply)
{
    emit setPreviewButtonEnabled(false);
    if (m_intermediateRotationAngle != m_rotationAngle || std::isnan(m_intermediateRotationAngle)) {
        if (apply) {
            m_rotationAngle = m_intermediateRotationAngle;
            applyPartially();
        }
        emit onRotationAngleWasChanged(toOneDecimal(m_intermediateRotationAngle));
    }
    CUndoController::instance()->createUndoCommand(QStringLiteral("Horizon correction partially applied"));
}

// Without a tool the horizontal tool takes the angle; a tool that is not
// open starts again from its default line.
void CHorizonCorrection::setRotationAngle(double angle)
{
    if (m_correctionMode == NoHorizonTool) {
        restartTool(HorizontalHorizonTool);
        m_correctionMode = HorizontalHorizonTool;
    } else if (host()->currentCorrectionId() != id()) {
        restartTool(m_correctionMode);
    }
    m_relayoutTool = true;
    m_changedBySlider = true;
    m_rotationAngle = angle;
    m_intermediateRotationAngle = angle;
    applyPartially();
    emit onRotationAngleWasChanged(toOneDecimal(angle));
}

void CHorizonCorrection::relayoutTools()
{
    if (host()->currentCorrectionId() == CorrectionId::Keystoning && moduleActivity())
        m_relayoutTool = true;
}

// The engine emits this after a render that succeeded: the after line
// follows, is levelled or reset on request, and a slope of 2 degrees or
// more that the render left is folded into the angle. A render made at the
// folded angle leaves the line level, so one user action makes at most two
// renders.
void CHorizonCorrection::transformOutParamsChanged()
{
    if (!restorePendingState() && m_correctionMode != NoHorizonTool) {
        syncItemsPositions(beforeItems(), afterItems(), 0);
        if (m_relayoutTool) {
            if (const std::optional<double> slope = computeLineAngle(afterLine(), false)) {
                rotateLineAboutPoint(afterLine(), afterLine()->lineCenter(), *slope);
                syncItemsPositions(afterItems(), beforeItems(), 1);
            }
            m_relayoutTool = false;
        }
        if (m_resetTool) {
            placeDefaultLine(afterLine(), m_correctionMode);
            syncItemsPositions(afterItems(), beforeItems(), 1);
            m_resetTool = false;
        }
        const std::optional<double> residual = computeLineAngle(afterLine(), true);
        if (residual && std::abs(*residual) >= 2.0 && moduleActivity()) {
            takeAngle(qBound(-90.0, m_rotationAngle + *residual, 90.0));
            syncItemsPositions(beforeItems(), afterItems(), 0);
        }
        if (host()->currentCorrectionId() == id()) {
            if (QGraphicsItem* group = currentSceneItemsGroup())
                group->show();
        }
    }
    afterItems()->setConstrainToImage(true);
}
