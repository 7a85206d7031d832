#pragma once

#include "baseProcessEngineTask.h"

// A small picture of a snapshot's parameters (of the before picture when the
// name is empty), at most 500 pixels on its longer side.
class CSnapshotProcessEngineTask : public CBaseProcessEngineTask
{
    Q_OBJECT

public:
    explicit CSnapshotProcessEngineTask(const QString& name);

    int priority() override;
    void sendResult(PixelDataPtr pixels, QSize size) override;

private:
    QString m_name;
};
