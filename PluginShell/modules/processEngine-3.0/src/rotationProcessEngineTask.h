#pragma once

#include "baseProcessEngineTask.h"

#include <memory>

class CLoResProcessEngineTask;

// After a turn of the picture: both previews, the before picture first; the
// engine hears that the rotation is complete once the after picture arrived.
class CRotationProcessEngineTask : public CBaseProcessEngineTask
{
    Q_OBJECT

public:
    explicit CRotationProcessEngineTask(CProcessEngine* engine);
    ~CRotationProcessEngineTask() override;

    void execute() override;
    int priority() override;
    void sendResult(PixelDataPtr pixels, QSize size) override;
    Orvo::Dictionary prepareDictionary() override;
    Orvo::Target* getTarget(const Orvo::Dictionary& effective) override;

public slots:
    void onLoResProcessed(bool success);

private:
    std::unique_ptr<CLoResProcessEngineTask> m_initialPreview;
    std::unique_ptr<CLoResProcessEngineTask> m_resultPreview;
};
