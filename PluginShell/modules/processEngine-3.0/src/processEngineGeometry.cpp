// Point mapping between the engine's spaces, the keystoning points, the crop
// rectangles mirrored and turned with the picture, the picture's orientation
// and the field of view.

#include "processEngine/processEngine.h"

#include "imageBorder.h"
#include "keystoningPointSets.h"
#include "parameterFlags.h"
#include "engineState.h"
#include "rotationGeometry.h"

#include "Orvo/Agent.h"
#include "Orvo/CameraBody.h"
#include "Orvo/Exif.h"
#include "Orvo/Image.h"
#include "Orvo/ParameterKeys.h"
#include "Orvo/Target.h"
#include "utilsDll/logging.h"

#include <algorithm>

namespace {

// Three interchangeable DictionaryTransform functions that mapPointsThrough applies to each
// stage's parameters; this one ignores the flags.
Orvo::Dictionary unchanged(const Orvo::Dictionary& parameters, int)
{
    return parameters;
}

Orvo::Dictionary filtered(const Orvo::Dictionary& parameters, int flags)
{
    return filterParametersByFlags(parameters, flags);
}

Orvo::Dictionary selected(const Orvo::Dictionary& parameters, int flags)
{
    return selectParametersByFlags(parameters, flags);
}

// Values go in x, y, width, height order, the same layout orientedRect reads back.
Orvo::ValueArray rectArray(const QRectF& rect)
{
    Orvo::ValueArray values;
    for (double value : {rect.x(), rect.y(), rect.width(), rect.height()})
        values.Append(value);
    return values;
}

bool isWholePicture(const Orvo::ValueArray& values)
{
    // The comparison is exact: only the stored rectangle (0, 0, 1, 1) counts as the whole picture,
    // and a width of 0.9999 does not.
    return values.Count() == 4 && values[0].AsDouble() == 0 && values[1].AsDouble() == 0
           && values[2].AsDouble() == 1 && values[3].AsDouble() == 1;
}

} // namespace

QVector<QPointF> CProcessEngine::mapPoints(const QVector<QPointF>& points, int mode)
{
    return mapPointsThrough(points, mode, &unchanged, 0);
}

QVector<QPointF> CProcessEngine::mapPointsWithFilteredDictionary(const QVector<QPointF>& points, int mode, int flags)
{
    return mapPointsThrough(points, mode, &filtered, flags);
}

QVector<QPointF> CProcessEngine::mapPointsWithSelectedDictionary(const QVector<QPointF>& points, int mode, int flags)
{
    return mapPointsThrough(points, mode, &selected, flags);
}

QPointF CProcessEngine::mapPoint(const QPointF& point, int mode)
{
    // projectStage keeps one output point per input point, so first() always exists.
    return mapPoints({point}, mode).first();
}

QPointF CProcessEngine::mapPointWithFilteredDictionary(const QPointF& point, int mode, int flags)
{
    return mapPointsWithFilteredDictionary({point}, mode, flags).first();
}

QPointF CProcessEngine::mapPointWithSelectedDictionary(const QPointF& point, int mode, int flags)
{
    return mapPointsWithSelectedDictionary({point}, mode, flags).first();
}

// Mode 0 carries before-view points onto the after view, mode 1 the reverse;
// modes 2 and 4 give picture coordinates of a before or after view point,
// modes 3 and 5 the reverse.
QVector<QPointF> CProcessEngine::mapPointsThrough(const QVector<QPointF>& points, int mode,
                                                  DictionaryTransform transform, int flags)
{
    // Each stage rebuilds its dictionary on every call. The initial parameters are used as they
    // are; the result ones first pass through prepareDictionaryForProcessing. Then the transform
    // is applied with its flags.
    auto initialStage = [&](const QVector<QPointF>& in, bool towardsOutput) {
        return projectStage(in, TargetSide::Initial, transform(initialParameters(), flags), towardsOutput);
    };
    auto resultStage = [&](const QVector<QPointF>& in, bool towardsOutput) {
        const Orvo::Dictionary prepared = prepareDictionaryForProcessing(resultParameters(), nullptr);
        return projectStage(in, TargetSide::Result, transform(prepared, flags), towardsOutput);
    };

    switch (mode) {
    // Before view to picture through the initial target backwards, then picture to after view
    // through the result target forwards.
    case 0: return resultStage(initialStage(points, false), true);
    case 1: return initialStage(resultStage(points, false), true);
    case 2: return initialStage(points, false);
    case 3: return initialStage(points, true);
    case 4: return resultStage(points, false);
    case 5: return resultStage(points, true);
    default: return points;
    }
}

QVector<QPointF> CProcessEngine::projectStage(const QVector<QPointF>& points, TargetSide side,
                                              const Orvo::Dictionary& parameters, bool towardsOutput)
{
    // Points are mapped by the GUI thread's own targets, never by those a render uses.
    Orvo::Target* target = upToDateTarget(
        side == TargetSide::Initial ? m_initialProjectionTarget : m_resultProjectionTarget,
        Orvo::kCorrectionModeInteractive, parameters);
    // These are interactive-mode targets, refreshed with this call's parameters; without one, the
    // points come back unmapped.
    if (!target)
        return points;

    // towardsOutput maps input image space to output image space; false maps the other way.
    const char* from = towardsOutput ? Orvo::Target::kInputImageSpace : Orvo::Target::kOutputImageSpace;
    const char* to = towardsOutput ? Orvo::Target::kOutputImageSpace : Orvo::Target::kInputImageSpace;
    QVector<QPointF> projected = points;
    for (QPointF& point : projected) {
        // Projection works in float, so coordinates keep only single precision.
        float x = 0;
        float y = 0;
        // A point the engine cannot project stays where it was.
        if (target->ProjectPointCoordinates(0, from, to, static_cast<float>(point.x()),
                                            static_cast<float>(point.y()), &x, &y))
            point = QPointF(x, y);
    }
    return projected;
}

void CProcessEngine::setNormolizedKeystoningPointsOnOriginalImage(const QVector<QPointF>& points)
{
    // Identical points return early, so no parameter change is announced.
    if (samePoints(points, keystoningPoints()))
        return;
    // Points are fractions of the original picture, from 0 to 1 on each axis.
    for (const QPointF& point : points)
        ASSERT_X(point.x() >= 0 && point.x() <= 1 && point.y() >= 0 && point.y() <= 1,
                 "keystoning point outside the picture");
    m_state->keystoningPoints = toSessionPoints(points);
    announceParameterChange(true);
}

QVector<QPointF> CProcessEngine::getNormolizedKeystoningPointsOnOriginalImage()
{
    return keystoningPoints();
}

QPointF CProcessEngine::fitPointToImage(const QPointF& point)
{
    if (!isPictureLoaded())
        return point;
    // Mode 4 takes the after-view point onto picture coordinates, and mode 5 brings the border
    // point back. For example, a point landing at (4100, 1500) on a 4000×3000 picture falls
    // outside and is replaced by the border point that nearestPointOnImageBorder gives for it.
    const QPointF onPicture = mapPoint(point, 4);
    const QSizeF pictureSize = getOriginalImageSize();
    // A point on the picture's edge counts as inside and is returned as given.
    if (QRectF(QPointF(0, 0), pictureSize).contains(onPicture))
        return point;
    return mapPoint(nearestPointOnImageBorder(pictureSize, onPicture), 5);
}

std::optional<QRectF> CProcessEngine::orientedRect(const Orvo::Value& rectValue) const
{
    bool isArray = false;
    const Orvo::ValueArray& values = rectValue.AsValueArray(&isArray);
    // Anything but a four-value array yields nullopt, and the caller's fallback is used.
    if (!isArray || values.Count() != 4)
        return std::nullopt;
    const QRectF rect(values[0].AsDouble(), values[1].AsDouble(), values[2].AsDouble(), values[3].AsDouble());
    // Stored rectangles are in the picture's own orientation, so they are mirrored first and then
    // turned by the current quarter turns to match the view.
    return rotateNormalizedRect(m_currentImageMirrored ? mirrorNormalizedRect(rect) : rect, m_currentImageRotation);
}

QRectF CProcessEngine::getCropRect()
{
    // Without a valid stored rectangle, the whole picture (0, 0, 1, 1) is reported.
    return orientedRect(resultParameters().GetValueForKey(Orvo::Keys::kCropRect)).value_or(QRectF(0, 0, 1, 1));
}

QRectF CProcessEngine::getAutoCropRect()
{
    const Orvo::Dictionary outputParameters = getLastTransformOutParams();
    // The automatic rectangle comes from the output parameters of the last render; the result is
    // an empty rectangle when it is absent.
    return orientedRect(outputParameters.GetValueForKey(Orvo::Keys::kCropRectAuto)).value_or(QRectF());
}

QRectF CProcessEngine::getEffectiveCropRect()
{
    const Orvo::Dictionary result = resultParameters();
    // An empty rectangle means no crop: the crop is inactive, or no rectangle is stored while the
    // crop is manual.
    if (!result.GetValueForKey(Orvo::Keys::kCropActive).AsBool())
        return QRectF();
    if (result.GetValueForKey(Orvo::Keys::kCropAuto).AsBool())
        return getAutoCropRect();
    return orientedRect(result.GetValueForKey(Orvo::Keys::kCropRect)).value_or(QRectF());
}

double CProcessEngine::getCropLeft()
{
    return getCropRect().left();
}

double CProcessEngine::getCropTop()
{
    return getCropRect().top();
}

double CProcessEngine::getCropWidth()
{
    return getCropRect().width();
}

double CProcessEngine::getCropHeight()
{
    return getCropRect().height();
}

void CProcessEngine::setCropRect(const QRectF& rect)
{
    // Undoes orientedRect in reverse order: the rectangle is turned back by the remaining quarter
    // turns (rotation 1 is turned by 3), then mirrored.
    const QRectF unrotated = rotateNormalizedRect(rect, 4 - m_currentImageRotation);
    const QRectF stored = m_currentImageMirrored ? mirrorNormalizedRect(unrotated) : unrotated;
    // Only the dictionary changes here; unlike setCropRectValues, nothing is rendered.
    m_state->resultParameters.SetValueForKey(Orvo::Keys::kCropRect, rectArray(stored));
}

void CProcessEngine::setCropRectValues(const Orvo::ValueArray& values)
{
    // Values are raw stored coordinates, not turned or mirrored as in setCropRect.
    ASSERT_X_RETURN(values.Count() == 4, "a crop rectangle has four values");
    {
        EngineState& state = *m_state;
        Orvo::Dictionary& result = state.resultParameters;
        const bool hasRect = result.HasKey(Orvo::Keys::kCropRect);
        const bool hasAuto = result.HasKey(Orvo::Keys::kCropAuto);
        // A partial rectangle turns the automatic crop off; equal values return before any render.
        if (!isWholePicture(values)) {
            if (hasRect && result.GetValueForKey(Orvo::Keys::kCropRect).AsValueArray() == values)
                return;
            result.SetValueForKey(Orvo::Keys::kCropAuto, false);
            result.SetValueForKey(Orvo::Keys::kCropRect, values);
        } else {
            // A whole-picture rectangle removes both crop keys; the asserts expect the rectangle
            // and the automatic flag to be present together.
            if (!hasRect) {
                ASSERT_X(!hasAuto, "automatic crop flag without a crop rectangle");
                return;
            }
            ASSERT_X(hasAuto, "crop rectangle without the automatic crop flag");
            result.RemoveValueForKey(Orvo::Keys::kCropAuto);
            result.RemoveValueForKey(Orvo::Keys::kCropRect);
        }
    }
    queueLowResolutionRender(false, true);
    processImage();
}

void CProcessEngine::setIgnoreCropRatio(bool ignore)
{
    m_ignoreCropRatio = ignore;
}

int CProcessEngine::getCurrentImageRotation()
{
    return m_currentImageRotation;
}

void CProcessEngine::applyRotationToParameters()
{
    EngineState& state = *m_state;
    // Rotation and mirror go into the initial, the result and every snapshot dictionary, so all of
    // them describe the same orientation.
    QList<Orvo::Dictionary*> parameterSets = {&state.initialParameters, &state.resultParameters};
    for (auto& snapshot : state.snapshots)
        parameterSets.append(&snapshot.second);
    for (Orvo::Dictionary* parameters : parameterSets) {
        // Zero rotation and no mirror are removed rather than stored, so isPictureChanged can tell
        // a saved dictionary without them from one that sets them.
        if (m_currentImageRotation != 0)
            parameters->SetValueForKey(Orvo::Keys::kOutputRotation, m_currentImageRotation);
        else
            parameters->RemoveValueForKey(Orvo::Keys::kOutputRotation);
        if (m_currentImageMirrored)
            parameters->SetValueForKey(Orvo::Keys::kOutputMirror, true);
        else
            parameters->RemoveValueForKey(Orvo::Keys::kOutputMirror);
    }
}

void CProcessEngine::applyExifOrientation(Orvo::Image* image)
{
    if (!image)
        return;
    // orientationQuarterTurns and orientationMirrors split the EXIF orientation code into quarter
    // turns and a mirror, which are applied from the picture's initial state.
    const unsigned int orientation = image->GetExif()->GetValue(Orvo::Exif::kMetaDataOrientationKey).AsUnsignedInt();
    LOG_DEBUG("Image orientation: " << orientation);
    const int code = static_cast<int>(orientation);
    orientImageFromInitialState(orientationQuarterTurns(code), orientationMirrors(code));
}

bool CProcessEngine::isFieldOfViewWellEstimated()
{
    const OrvoImagePtr opened = picture();
    if (!opened)
        return false;
    return Orvo::CameraBody::IsFieldOfViewWellEstimated(opened->getExif());
}

bool CProcessEngine::isWideFieldOfView()
{
    const OrvoImagePtr opened = picture();
    if (!opened)
        return false;
    const std::shared_ptr<Orvo::Agent> pictureAgent = agent();
    const unsigned int width = static_cast<unsigned int>(opened->width());
    const unsigned int height = static_cast<unsigned int>(opened->height());
    float fieldOfView = 0;
    // The long side goes first, then the short one; the agent's profile is used when an agent
    // exists.
    const bool known = Orvo::CameraBody::GetFieldOfView(opened->getExif(), std::max(width, height),
                                                        std::min(width, height),
                                                        pictureAgent ? pictureAgent->GetProfile() : nullptr,
                                                        &fieldOfView);
    // Wide only when the field of view is known and above 50; an unknown one counts as not wide.
    return known && fieldOfView > 50.0f;
}
