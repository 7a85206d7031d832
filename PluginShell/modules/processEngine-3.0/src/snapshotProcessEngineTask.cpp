#include "snapshotProcessEngineTask.h"

#include "engineHelpers/CEutils.h"

#include "Orvo/Target.h"
#include "utilsDll/logging.h"

#include <algorithm>

namespace {

int pictureLongerSide(const OrvoImagePtr& picture)
{
    ASSERT_X_RETURN_VALUE(picture, "snapshot image without a picture", 0);
    return std::max(picture->width(), picture->height());
}

} // namespace

CSnapshotProcessEngineTask::CSnapshotProcessEngineTask(CProcessEngine* engine, const QString& name)
    : CBaseProcessEngineTask(engine, 0, QRect()), m_name(name)
{
    m_notifyEngine = false;
    m_id = QStringLiteral("SnapshotTaskId");
    const int longerSide = pictureLongerSide(picture());
    ASSERT_X(longerSide != 0, "snapshot image of an empty picture");
    m_scale = scaleForLongerSide(longerSide);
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

Orvo::Dictionary CSnapshotProcessEngineTask::prepareDictionary()
{
    if (m_name.isEmpty())
        return engineParameters(true);
    Orvo::Dictionary parameters;
    const bool found = snapshotParameters(m_name, &parameters);
    ASSERT_X(found, "snapshot gone before its image was made");
    return parameters;
}

Orvo::Target* CSnapshotProcessEngineTask::getTarget(const Orvo::Dictionary& effective)
{
    return addRenderTarget(Orvo::kCorrectionModeInteractive, effective);
}

void CSnapshotProcessEngineTask::sendResult(PixelDataPtr pixels, QSize)
{
    const QImage image =
        pixelDataToQImage(pixels).copy().scaled(500, 500, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pixels.reset();
    ASSERT_X(image.width() <= 500 && image.height() <= 500, "snapshot image too large");
    invokeEngineSignal("imageForSnapshotCreated", Q_ARG(QString, m_name), Q_ARG(QImage, image));
}
