#pragma once

#include "baseProcessEngineTask.h"

// The part of the before or after picture that one view shows, at a scale
// that fits the view's zoom.
class CHiResProcessEngineTask : public CBaseProcessEngineTask
{
    Q_OBJECT

public:
    CHiResProcessEngineTask(bool isInitial, const QRect& rect, const QString& viewId, int zoomPercent);

    // The render scale for a view zoom in percent: full size from 75 %,
    // half below, quarter below 25 %.
    static int scaleForZoom(int zoomPercent);

    int priority() override;
    bool cancelledWhenReplaced() const override;
    bool reusesOutputBlocks() const override;
    void sendResult(PixelDataPtr pixels, QSize size) override;
    bool isStale(QSize fullSize) override;

private:
    bool m_isInitial;
};
