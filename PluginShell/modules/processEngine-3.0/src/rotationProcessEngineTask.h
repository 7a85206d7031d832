#pragma once

#include "baseProcessEngineTask.h"

#include <memory>

class CLoResProcessEngineTask;

// After a turn of the picture: both previews, the before picture first; the
// engine hears that the rotation is complete once the after picture was sent.
class CRotationProcessEngineTask : public CBaseProcessEngineTask
{
    Q_OBJECT

public:
    CRotationProcessEngineTask();
    ~CRotationProcessEngineTask() override;

    // The two previews are given their jobs; the rotation itself draws nothing.
    void prepare(const RenderJobMaker& makeJob, std::shared_ptr<RenderSession> session,
                 CRenderResults* results) override;
    void execute() override;
    int priority() override;
    void sendResult(PixelDataPtr pixels, QSize size) override;

private:
    std::unique_ptr<CLoResProcessEngineTask> m_initialPreview;
    std::unique_ptr<CLoResProcessEngineTask> m_resultPreview;
};
