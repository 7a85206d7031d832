#pragma once

#include "caf/cafModulesManager.h"
#include "caf/calibrationModuleLoader.h"

#include "Orvo/CAFList.h"
#include "Orvo/CalibrationModule.h"
#include "Orvo/CalibrationModuleDatabase.h"

struct CAFModulesManager::PrivateData
{
    Orvo::CAFList list{std::string()};
    Orvo::CalibrationModuleDatabase moduleDatabase;
    CalibrationModuleLoader loader;
    // One reference held; released when it is cleared.
    Orvo::CalibrationModule* currentModule = nullptr;
    bool hasMatchingModules = false;
    OrvoImagePtr picture;
    QStringList candidateCache;
    bool noModuleAvailable = false;
    QString currentModuleId;

    ~PrivateData()
    {
        if (currentModule)
            currentModule->Release();
    }
};
