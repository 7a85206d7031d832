#pragma once

#include "baseProcessEngineTask.h"

// The whole before or after picture at the framework's preview scale.
class CLoResProcessEngineTask : public CBaseProcessEngineTask
{
    Q_OBJECT

public:
    CLoResProcessEngineTask(CProcessEngine* engine, bool isInitial, bool urgent);

    int priority() override;
    void sendResult(PixelDataPtr pixels, QSize size) override;
    void afterRun() override;
    Orvo::Dictionary prepareDictionary() override;
    Orvo::Target* getTarget(const Orvo::Dictionary& effective) override;

private:
    bool m_isInitial;
    int m_side;
    bool m_urgent;
};
