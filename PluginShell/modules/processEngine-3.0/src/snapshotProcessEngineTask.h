#pragma once

#include "baseProcessEngineTask.h"

// A small picture of a snapshot's parameters (of the before picture when the
// name is empty), at most 500 pixels on its longer side.
class CSnapshotProcessEngineTask : public CBaseProcessEngineTask
{
    Q_OBJECT

public:
    CSnapshotProcessEngineTask(CProcessEngine* engine, const QString& name);

    // The coarsest power-of-two reduction that keeps the longer side at least 499 pixels.
    static int scaleForLongerSide(int longerSide);

    int priority() override;
    void sendResult(PixelDataPtr pixels, QSize size) override;
    Orvo::Dictionary prepareDictionary() override;
    Orvo::Target* getTarget(const Orvo::Dictionary& effective) override;

private:
    QString m_name;
};
