#pragma once

#include "caf/cafModulesManager.h"
#include "caf/calibrationModuleLoader.h"
#include "downloadManager/downloadManager.h"
#include "soap/serviceEndpoint.h"
#include "soap/soapHttpTransport.h"

#include "cafLists.h"

#include "Orvo/CalibrationModule.h"

#include <future>
#include <memory>
#include <optional>

struct CAFModulesManager::PrivateData
{
    explicit PrivateData(CAFModulesManager* manager) : transport(manager) {}

    // The lists, set up off the GUI thread when the manager is initialized in
    // the background; `CAFModulesManager::lists()` takes them, waiting if need be.
    std::shared_future<std::shared_ptr<CafLists>> listsSetUp;
    std::shared_ptr<CafLists> lists;
    CalibrationModuleLoader loader;
    // One reference held; released when it is cleared.
    Orvo::CalibrationModule* currentModule = nullptr;
    // Worked out when first asked, so that opening a picture waits for no list.
    std::optional<bool> hasMatchingModules;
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
        // The set-up writes the user's module folder: it ends before anything else does.
        if (listsSetUp.valid())
            listsSetUp.wait();
        if (currentModule)
            currentModule->Release();
        // A list download of the old list is of no use to the next data.
        downloader->cancelAllDownloads();
        delete downloader;
    }

    PrivateData(const PrivateData&) = delete;
    PrivateData& operator=(const PrivateData&) = delete;
};
