/*
 * Renders a named snapshot through a job order with the snapshot source and scale rule. The pixels
 * are then turned into a small QImage that is sent with the name to snapshotImageRendered.
 */
#include "snapshotProcessEngineTask.h"

#include "engineHelpers/CEutils.h"

#include "utilsDll/logging.h"

namespace {

RenderJobOrder snapshotOrder(const QString& name)
{
    RenderJobOrder order;
    order.source = RenderJobOrder::Source::Snapshot;
    order.snapshotName = name.toStdString();
    order.scaleRule = RenderJobOrder::Scale::SnapshotImage;
    return order;
}

} // namespace

CSnapshotProcessEngineTask::CSnapshotProcessEngineTask(const QString& name)
    : CBaseProcessEngineTask(snapshotOrder(name)), m_name(name)
{
    m_notifyEngine = false;
    m_id = QStringLiteral("SnapshotTaskId");
}

int CSnapshotProcessEngineTask::priority()
{
    return 600;
}

void CSnapshotProcessEngineTask::sendResult(PixelDataPtr pixels, QSize)
{
    // copy() gives the image memory of its own, so the pixels can be released on the next line;
    // KeepAspectRatio fits it inside 500 by 500, e.g. 3000 by 2000 becomes 500 by 333.
    const QImage image =
        pixelDataToQImage(pixels).copy().scaled(500, 500, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pixels.reset();
    ASSERT_X(image.width() <= 500 && image.height() <= 500, "snapshot image too large");
    send(&CRenderResults::snapshotImageRendered, m_name, image);
}
