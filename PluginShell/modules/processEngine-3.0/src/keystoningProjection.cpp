/*
 * Prepares keystoning points for a render. With no points, or points equal to a starting set, the
 * points and mode leave the parameters; otherwise the points go out as a flat x, y list, first
 * projected through the volume and distortion corrections when either is on. The projecting target
 * is created once, then updated.
 */
#include "keystoningProjection.h"

#include "keystoningPointSets.h"
#include "parameterFlags.h"

#include "standalone/orvoImageProxy.h"

#include "Orvo/ParameterKeys.h"
#include "Orvo/Target.h"
#include "utilsDll/logging.h"

namespace {

bool isOn(const Orvo::Dictionary& dictionary, const char* key)
{
    return dictionary.GetValueForKey(key).AsBool();
}

} // namespace

Orvo::Dictionary KeystoningProjection::prepare(Orvo::Dictionary parameters, const std::vector<NormalizedPoint>& stored,
                                               const EngineState& state, Orvo::Filter* filter, QSize* inputSize)
{
    QVector<QPointF> points = toQtPoints(stored);
    if (points.isEmpty() || isPredefinedKeystoningPattern(points)) {
        parameters.RemoveValueForKey(Orvo::Keys::kKeystoningPoints);
        parameters.RemoveValueForKey(Orvo::Keys::kKeystoningMode);
        return parameters;
    }

    const QSize pictureSize = state.picture ? QSize(state.picture->width(), state.picture->height()) : QSize();
    // With neither correction on, the keystoning input is the stored picture, so the points stay
    // as they are.
    if (!isOn(parameters, Orvo::Keys::kAnamorphosisActive) && !isOn(parameters, Orvo::Keys::kDistortionActive)) {
        if (inputSize)
            *inputSize = pictureSize;
    } else {
        const Orvo::Dictionary projection =
            selectParametersByFlags(parameters, kVolumeParameter | kDistortionParameter);
        if (!m_target)
            m_target = TargetLease(state.agent, Orvo::kCorrectionModeInteractive, projection, filter);
        else
            m_target.update(projection);
        int width = 0;
        int height = 0;
        // If the output size cannot be had, the points go out unprojected and inputSize keeps what
        // the caller left in it.
        if (!m_target || !m_target->ComputeScaledOutputSize(0, &width, &height) || width <= 0 || height <= 0) {
            ASSERT_X(false, "keystoning points cannot be projected");
        } else {
            if (inputSize)
                *inputSize = QSize(width, height);
            for (QPointF& point : points) {
                float x = 0;
                float y = 0;
                // Normalised points go to stored-picture pixels, through the target, and back by
                // the output size: (0.25, 0.5) on 4000x3000 is (1000, 1500); projected to (1100,
                // 1450) with output 4200x3100 it becomes about (0.262, 0.468). A point the target
                // cannot project keeps its old value.
                if (m_target->ProjectPointCoordinates(0, Orvo::Target::kInputImageSpace,
                                                      Orvo::Target::kOutputImageSpace,
                                                      static_cast<float>(point.x() * pictureSize.width()),
                                                      static_cast<float>(point.y() * pictureSize.height()), &x, &y))
                    point = QPointF(x / width, y / height);
            }
        }
    }

    Orvo::ValueArray coordinates;
    for (const QPointF& point : points) {
        coordinates.Append(point.x());
        coordinates.Append(point.y());
    }
    parameters.SetValueForKey(Orvo::Keys::kKeystoningPoints, coordinates);
    return parameters;
}
