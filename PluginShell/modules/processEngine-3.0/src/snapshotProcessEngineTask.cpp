#include "snapshotProcessEngineTask.h"

#include "engineHelpers/CEutils.h"

#include "utilsDll/logging.h"

#include <algorithm>

CSnapshotProcessEngineTask::CSnapshotProcessEngineTask(const QString& name)
    : CBaseProcessEngineTask(0, QRect()), m_name(name)
{
    m_notifyEngine = false;
    m_id = QStringLiteral("SnapshotTaskId");
}

int CSnapshotProcessEngineTask::scaleForLongerSide(int longerSide)
{
    int scale = 0;
    while ((longerSide >> scale) > 500)
        ++scale;
    if (scale != 0 && (longerSide >> scale) < 499)
        --scale;
    return scale;
}

int CSnapshotProcessEngineTask::priority()
{
    return 600;
}

Orvo::Dictionary CSnapshotProcessEngineTask::jobParameters(const RenderSession::State& state)
{
    if (m_name.isEmpty())
        return state.initialParameters;
    const auto snapshot = state.snapshots.find(m_name.toStdString());
    ASSERT_X_RETURN_VALUE(snapshot != state.snapshots.end(), "snapshot gone before its image was made",
                          Orvo::Dictionary());
    return snapshot->second;
}

int CSnapshotProcessEngineTask::jobScale(const RenderSession::State& state) const
{
    ASSERT_X_RETURN_VALUE(state.picture, "snapshot image without a picture", 0);
    const int longerSide = std::max(state.picture->width(), state.picture->height());
    ASSERT_X(longerSide != 0, "snapshot image of an empty picture");
    return scaleForLongerSide(longerSide);
}

void CSnapshotProcessEngineTask::sendResult(PixelDataPtr pixels, QSize)
{
    const QImage image =
        pixelDataToQImage(pixels).copy().scaled(500, 500, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pixels.reset();
    ASSERT_X(image.width() <= 500 && image.height() <= 500, "snapshot image too large");
    send(&CRenderResults::snapshotImageRendered, m_name, image);
}
