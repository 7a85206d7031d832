#pragma once

#include "engineSession.h"
#include "processEngine/processEngine.h"

// The correction engine started for a test program, and process engines that
// start their queued renders shortly after the last request: the tests wait
// for renders, not for the pause that gathers a user's burst of requests.
class ProcessEngineSession : public EngineSession
{
public:
    static constexpr int kProcessingDelayMs = 10;

    ProcessEngineSession() { CProcessEngine::setProcessingDelay(kProcessingDelayMs); }
    ~ProcessEngineSession() { CProcessEngine::setProcessingDelay(CProcessEngine::kDefaultProcessingDelayMs); }
};
