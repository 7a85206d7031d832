// Start and stop of the correction engine, once per process.

#include "baseApplication.h"

#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <Orvo/Corrections.h>
#include <Orvo/Engine.h>

#include <sstream>

namespace {

bool s_engineInitializeRan = false;
bool s_engineInitialized = false;

// The engine's own log reaches ours only through the engine log adapter.
void ignoreEngineMessage(Orvo::LogLevel, const char*, const char*)
{
}

// The log line before and after the engine's start: the start call with its
// two pool limits, so a log shows what the engine was started with.
std::string engineStartLine(const char* phase, quint64 tilePoolMiB, quint64 algorithmPoolMiB)
{
    std::ostringstream line;
    line << phase << " LibCorrectionClientInitialize(2U, " << tilePoolMiB << " << 20, " << algorithmPoolMiB
         << " << 20, stdGrainDataPath, false);";
    return line.str();
}

} // namespace

void CBaseApplication::initializeEngine()
{
    if (s_engineInitializeRan)
        return;
    s_engineInitializeRan = true;

    const bool is64Bit = sizeof(void*) == 8;
    const QString tilePoolKey = is64Bit ? QStringLiteral("OrvoTitlePoolMaxRAM64") : QStringLiteral("OrvoTitlePoolMaxRAM32");
    const QString algorithmPoolKey =
        is64Bit ? QStringLiteral("OrvoAlgoPoolMaxRAM64") : QStringLiteral("OrvoAlgoPoolMaxRAM32");
    const quint64 tilePoolMiB = ORVO_lmrv2::getSettingsValue(tilePoolKey, 256).toULongLong();
    const quint64 algorithmPoolMiB = ORVO_lmrv2::getSettingsValue(algorithmPoolKey, 512).toULongLong();
    LOG_DEBUG(engineStartLine("Enter", tilePoolMiB, algorithmPoolMiB));

    Orvo::Engine::Configuration configuration;
    configuration.tilePoolMaxBytes = tilePoolMiB << 20;
    configuration.algorithmPoolMaxBytes = algorithmPoolMiB << 20;
    configuration.grainDataPath.clear();
    configuration.maxPreviewLevel = 10;

    Orvo::SetLoggingToUseCallback(&ignoreEngineMessage);
    s_engineInitialized = Orvo::Engine::Initialize(configuration);
    if (!s_engineInitialized)
        showWarning(tr("Warning"), tr("Initializing CE"));
    Orvo::Engine::RegisterCorrection(Orvo::DistortionCorrection::CreateV2());
    Orvo::Engine::RegisterCorrection(new Orvo::Keystoning);

    LOG_DEBUG(engineStartLine("Exit", tilePoolMiB, algorithmPoolMiB));
}

void CBaseApplication::releaseEngine()
{
    if (!s_engineInitialized)
        return;
    Orvo::Engine::Finalize();
    s_engineInitialized = false;
}
