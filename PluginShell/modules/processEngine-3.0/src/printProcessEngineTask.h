#pragma once

#include "baseProcessEngineTask.h"

// The after picture at a print size and resolution.
class CPrintProcessEngineTask : public CBaseProcessEngineTask
{
    Q_OBJECT

public:
    CPrintProcessEngineTask(CProcessEngine* engine, qreal width, qreal height, const QString& sizeUnit,
                            int resolution);

    int priority() override;
    bool needsWholePicture() const override;
    void sendResult(PixelDataPtr pixels, QSize size) override;
    Orvo::Dictionary prepareDictionary() override;
    Orvo::Target* getTarget(const Orvo::Dictionary& effective) override;

private:
    Orvo::Dictionary m_printParameters;
};
