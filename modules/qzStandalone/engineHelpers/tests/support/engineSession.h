#pragma once

#include "Orvo/CorrectionEngine.h"

// The correction engine started with its corrections, as the program starts
// it, for the length of a test program.
class EngineSession
{
public:
    EngineSession()
    {
        Orvo::Engine::Configuration configuration;
        configuration.workerThreadCount = 2;
        started = Orvo::Engine::Initialize(configuration);
        Orvo::Engine::RegisterCorrection(Orvo::DistortionCorrection::CreateV2());
        Orvo::Engine::RegisterCorrection(new Orvo::Keystoning);
    }
    ~EngineSession() { Orvo::Engine::Finalize(); }
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    bool started = false;
};
