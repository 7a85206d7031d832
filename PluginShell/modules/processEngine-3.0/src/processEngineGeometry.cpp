// Point mapping between the engine's spaces, the keystoning points, the crop
// rectangles mirrored and turned with the picture, the picture's orientation
// and the field of view.

#include "processEngine/processEngine.h"

#include "imageBorder.h"
#include "keystoningPointSets.h"
#include "parameterFlags.h"
#include "renderLock.h"
#include "rotationGeometry.h"
#include "threadChecking.h"

#include "Orvo/Agent.h"
#include "Orvo/CameraBody.h"
#include "Orvo/Exif.h"
#include "Orvo/Image.h"
#include "Orvo/Target.h"
#include "utilsDll/logging.h"

#include <algorithm>

namespace {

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

Orvo::ValueArray rectArray(const QRectF& rect)
{
    Orvo::ValueArray values;
    for (double value : {rect.x(), rect.y(), rect.width(), rect.height()})
        values.Append(value);
    return values;
}

bool isWholePicture(const Orvo::ValueArray& values)
{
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
    auto initialStage = [&](const QVector<QPointF>& in, bool towardsOutput) {
        return projectStage(in, TargetSide::Initial, transform(m_initialParams, flags), towardsOutput);
    };
    auto resultStage = [&](const QVector<QPointF>& in, bool towardsOutput) {
        const Orvo::Dictionary prepared = prepareDictionaryForProcessing(m_resultParams, nullptr);
        return projectStage(in, TargetSide::Result, transform(prepared, flags), towardsOutput);
    };

    switch (mode) {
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
    CRenderLock lock(m_renderMutex, m_renderLockHolder);
    Orvo::Target* target = side == TargetSide::Initial ? m_initialTarget : m_resultTarget;
    if (!target)
        return points;
    if (target->GetParameters() != parameters)
        target->SetParameters(parameters);

    const char* from = towardsOutput ? Orvo::Target::kInputImageSpace : Orvo::Target::kOutputImageSpace;
    const char* to = towardsOutput ? Orvo::Target::kOutputImageSpace : Orvo::Target::kInputImageSpace;
    QVector<QPointF> projected = points;
    for (QPointF& point : projected) {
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
    if (samePoints(points, m_keystoningPoints))
        return;
    for (const QPointF& point : points)
        ASSERT_X(point.x() >= 0 && point.x() <= 1 && point.y() >= 0 && point.y() <= 1,
                 "keystoning point outside the picture");
    {
        CCheckedMutexLocker lock(&m_sharedStateMutex);
        m_keystoningPoints = points;
    }
    announceParameterChange(true);
}

QVector<QPointF> CProcessEngine::getNormolizedKeystoningPointsOnOriginalImage()
{
    CCheckedMutexLocker lock(&m_sharedStateMutex);
    return m_keystoningPoints;
}

QPointF CProcessEngine::fitPointToImage(const QPointF& point)
{
    if (!m_picture)
        return point;
    const QPointF onPicture = mapPoint(point, 4);
    const QSizeF pictureSize = getOriginalImageSize();
    if (QRectF(QPointF(0, 0), pictureSize).contains(onPicture))
        return point;
    return mapPoint(nearestPointOnImageBorder(pictureSize, onPicture), 5);
}

std::optional<QRectF> CProcessEngine::orientedRect(const Orvo::Value& rectValue) const
{
    bool isArray = false;
    const Orvo::ValueArray& values = rectValue.AsValueArray(&isArray);
    if (!isArray || values.Count() != 4)
        return std::nullopt;
    const QRectF rect(values[0].AsDouble(), values[1].AsDouble(), values[2].AsDouble(), values[3].AsDouble());
    return rotateNormalizedRect(m_currentImageMirrored ? mirrorNormalizedRect(rect) : rect, m_currentImageRotation);
}

QRectF CProcessEngine::getCropRect()
{
    return orientedRect(m_resultParams.GetValueForKey("CropRect")).value_or(QRectF(0, 0, 1, 1));
}

QRectF CProcessEngine::getAutoCropRect()
{
    CCheckedMutexLocker lock(&m_sharedStateMutex);
    return orientedRect(m_lastOutputParams.GetValueForKey("CropRectAuto")).value_or(QRectF());
}

QRectF CProcessEngine::getEffectiveCropRect()
{
    if (!m_resultParams.GetValueForKey("CropActive").AsBool())
        return QRectF();
    if (m_resultParams.GetValueForKey("CropAuto").AsBool())
        return getAutoCropRect();
    return orientedRect(m_resultParams.GetValueForKey("CropRect")).value_or(QRectF());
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
    const QRectF unrotated = rotateNormalizedRect(rect, 4 - m_currentImageRotation);
    const QRectF stored = m_currentImageMirrored ? mirrorNormalizedRect(unrotated) : unrotated;
    CCheckedMutexLocker lock(&m_sharedStateMutex);
    m_resultParams.SetValueForKey("CropRect", rectArray(stored));
}

void CProcessEngine::setCropRectValues(const Orvo::ValueArray& values)
{
    ASSERT_X_RETURN(values.Count() == 4, "a crop rectangle has four values");
    const bool hasRect = m_resultParams.HasKey("CropRect");
    const bool hasAuto = m_resultParams.HasKey("CropAuto");
    {
        CCheckedMutexLocker lock(&m_sharedStateMutex);
        if (!isWholePicture(values)) {
            if (hasRect && m_resultParams.GetValueForKey("CropRect").AsValueArray() == values)
                return;
            m_resultParams.SetValueForKey("CropAuto", false);
            m_resultParams.SetValueForKey("CropRect", values);
        } else {
            if (!hasRect) {
                ASSERT_X(!hasAuto, "automatic crop flag without a crop rectangle");
                return;
            }
            ASSERT_X(hasAuto, "crop rectangle without the automatic crop flag");
            m_resultParams.RemoveValueForKey("CropAuto");
            m_resultParams.RemoveValueForKey("CropRect");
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
    CCheckedMutexLocker lock(&m_sharedStateMutex);
    QList<Orvo::Dictionary*> parameterSets = {&m_initialParams, &m_resultParams};
    for (Orvo::Dictionary& snapshot : m_snapshots)
        parameterSets.append(&snapshot);
    for (Orvo::Dictionary* parameters : parameterSets) {
        if (m_currentImageRotation != 0)
            parameters->SetValueForKey(Orvo::kOutputRotationKey, m_currentImageRotation);
        else
            parameters->RemoveValueForKey(Orvo::kOutputRotationKey);
        if (m_currentImageMirrored)
            parameters->SetValueForKey(Orvo::kOutputMirrorKey, true);
        else
            parameters->RemoveValueForKey(Orvo::kOutputMirrorKey);
    }
}

void CProcessEngine::applyExifOrientation(Orvo::Image* image)
{
    if (!image)
        return;
    const unsigned int orientation = image->GetExif()->GetValue(Orvo::Exif::kMetaDataOrientationKey).AsUnsignedInt();
    LOG_DEBUG("Image orientation: " << orientation);
    const int code = static_cast<int>(orientation);
    orientImageFromInitialState(orientationQuarterTurns(code), orientationMirrors(code));
}

bool CProcessEngine::isFieldOfViewWellEstimated()
{
    if (!m_picture)
        return false;
    return Orvo::CameraBody::IsFieldOfViewWellEstimated(m_picture->getExif());
}

bool CProcessEngine::isWideFieldOfView()
{
    if (!m_picture)
        return false;
    const unsigned int width = static_cast<unsigned int>(m_picture->width());
    const unsigned int height = static_cast<unsigned int>(m_picture->height());
    float fieldOfView = 0;
    const bool known = Orvo::CameraBody::GetFieldOfView(m_picture->getExif(), std::max(width, height),
                                                        std::min(width, height),
                                                        m_agent ? m_agent->GetProfile() : nullptr, &fieldOfView);
    return known && fieldOfView > 50.0f;
}
