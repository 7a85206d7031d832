#pragma once

#include "baseProcessEngineTask.h"

// A small picture of a snapshot's parameters (of the before picture when the
// name is empty), at most 500 pixels on its longer side.
class CSnapshotProcessEngineTask : public CBaseProcessEngineTask
{
    Q_OBJECT

public:
    explicit CSnapshotProcessEngineTask(const QString& name);

    // The coarsest power-of-two reduction that keeps the longer side at least 499 pixels.
    static int scaleForLongerSide(int longerSide);

    int priority() override;
    Orvo::Dictionary jobParameters(const RenderSession::State& state) override;
    int jobScale(const RenderSession::State& state) const override;
    void sendResult(PixelDataPtr pixels, QSize size) override;

private:
    QString m_name;
};
