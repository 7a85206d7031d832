#pragma once

#include "caf/cafModulesManager.h"
#include "caf/calibrationModuleLoader.h"
#include "downloadManager/downloadManager.h"
#include "soap/serviceEndpoint.h"
#include "soap/soapHttpTransport.h"

#include "Orvo/CAFList.h"
#include "Orvo/CalibrationModule.h"
#include "Orvo/CalibrationModuleDatabase.h"

struct CAFModulesManager::PrivateData
{
    explicit PrivateData(CAFModulesManager* manager) : transport(manager) {}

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
    // The daily list check: the service asked, and the list download.
    QtSoapHttpTransport transport;
    ServiceEndpoint listService;
    CDowloadManager* downloader = new CDowloadManager(nullptr);
    QString pendingListDownload;

    ~PrivateData()
    {
        if (currentModule)
            currentModule->Release();
        // A list download of the old list is of no use to the next data.
        downloader->cancelAllDownloads();
        delete downloader;
    }

    PrivateData(const PrivateData&) = delete;
    PrivateData& operator=(const PrivateData&) = delete;
};
