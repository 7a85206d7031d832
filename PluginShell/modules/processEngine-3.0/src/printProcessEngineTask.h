#pragma once

#include "baseProcessEngineTask.h"

// The after picture at a print size and resolution.
class CPrintProcessEngineTask : public CBaseProcessEngineTask
{
    Q_OBJECT

public:
    CPrintProcessEngineTask(qreal width, qreal height, const QString& sizeUnit, int resolution);

    int priority() override;
    bool needsWholePicture() const override;
    void sendResult(PixelDataPtr pixels, QSize size) override;
};
