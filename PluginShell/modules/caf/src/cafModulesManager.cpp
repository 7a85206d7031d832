// The manager's life, its picture and the modules that match the picture.

#include "caf/cafModulesManager.h"

#include "caf/cafFiles.h"
#include "caf/originalImageExif.h"
#include "cafModulesManagerPrivate.h"

#include "baseStandaloneApplication/applicationInterface.h"
#include "caf/calibrationChooser.h"
#include "undo/undoController.h"

#include "Orvo/CameraBody.h"
#include "utilsDll/logging.h"
#include "utilsDll/messageBox.h"

#include <future>
#include <string>
#include <vector>

// Returns a function-local static, so the manager is built on the first call and the undo
// registration in its constructor happens only once.
CAFModulesManager* CAFModulesManager::instance()
{
    static CAFModulesManager manager;
    return &manager;
}

// Every undo step and saved state holds the picture's EXIF source and its
// loaded module. Created before the main window registers its own objects, the
// manager is restored first, so a restored automatic correction finds its module.
CAFModulesManager::CAFModulesManager()
{
    CUndoController::instance()->addSerializableObject(this);
}

CAFModulesManager::~CAFModulesManager()
{
    // m_private is null after finalize, and deleting null does nothing. Otherwise the PrivateData
    // destructor waits for a running background set-up, releases the held module and cancels list
    // downloads.
    delete m_private;
}

// Sets up the lists on the calling thread, after createPrivateData has replaced any earlier data.
// The daily update check starts only when the lists loaded, and the return value tells whether
// they did.
bool CAFModulesManager::initialize()
{
    TRACE_SCOPE;
    CAFModulesManager* manager = instance();
    manager->createPrivateData();
    std::shared_ptr<CafLists> lists = setUpLists();
    const bool loaded = lists != nullptr;
    // On failure an empty CafLists is stored, so lists() finds lists already set and never asks
    // the default, empty future of the new data.
    manager->m_private->lists = loaded ? std::move(lists) : std::make_shared<CafLists>();
    if (loaded)
        manager->checkForListUpdate();
    return loaded;
}

void CAFModulesManager::initializeInBackground()
{
    CAFModulesManager* manager = instance();
    manager->createPrivateData();
    // The set-up runs on its own thread, and onListsSetUp is queued back to the manager's thread.
    // share() lets both onListsSetUp and lists() call get() on the same result.
    manager->m_private->listsSetUp = std::async(std::launch::async, [manager] {
                                         std::shared_ptr<CafLists> lists = setUpLists();
                                         // This is queued before the lambda returns, so the future
                                         // may still be unready when the slot runs. get() in the
                                         // slot then waits out the last step.
                                         QMetaObject::invokeMethod(manager, &CAFModulesManager::onListsSetUp,
                                                                   Qt::QueuedConnection);
                                         return lists;
                                     }).share();
}

void CAFModulesManager::onListsSetUp()
{
    // Comes also after a finalize or a later initialize, with nothing left to take.
    if (!m_private || !m_private->listsSetUp.valid())
        return;
    const bool loaded = m_private->listsSetUp.get() != nullptr;
    // lists() stores the set-up's result, or empty lists with a logged error. Clearing the future
    // afterwards keeps later calls from asking it again.
    lists();
    m_private->listsSetUp = {};
    if (loaded)
        checkForListUpdate();
}

// Precondition: initialize or initializeInBackground has run. With no lists stored, this blocks on
// the background set-up, and it stores empty lists when that failed, so the reference returned is
// never to null.
const CafLists& CAFModulesManager::lists() const
{
    if (!m_private->lists) {
        std::shared_ptr<CafLists> lists = m_private->listsSetUp.get();
        if (!lists)
            LOG_ERROR("The calibration module list cannot be loaded");
        m_private->lists = lists ? std::move(lists) : std::make_shared<CafLists>();
    }
    return *m_private->lists;
}

// After this, every method that checks m_private does nothing or returns an empty value. It always
// returns true.
bool CAFModulesManager::finalize()
{
    CAFModulesManager* manager = instance();
    delete manager->m_private;
    manager->m_private = nullptr;
    return true;
}

void CAFModulesManager::createPrivateData()
{
    // The new data is built before the old is deleted. The connections below are to members of the
    // new data only; the old loader, transport and downloader go with the old data.
    PrivateData* created = new PrivateData(this);
    delete m_private;
    m_private = created;
    connect(&m_private->loader, &CalibrationModuleLoader::loaded, this, &CAFModulesManager::onCalibrationModuleLoaded);
    connect(&m_private->transport, &QtSoapHttpTransport::responseReady, this,
            &CAFModulesManager::onCheckNewCafDbVersionFinished);
    connect(m_private->downloader, &CDowloadManager::downloaded, this, &CAFModulesManager::onDownloadManagerFinished);
}

void CAFModulesManager::setChooser(ICalibrationChooser* chooser)
{
    m_chooser = chooser;
}

void CAFModulesManager::setProcessEngine(IProcessEngine* engine)
{
    m_processEngine = engine;
}

void CAFModulesManager::setImage(OrvoImagePtr picture)
{
    // reset may replace m_private when a list swap is pending, so m_private is read only after it.
    reset();
    if (!picture || !m_private)
        return;
    m_private->picture = std::move(picture);
}

void CAFModulesManager::reset()
{
    if (!m_private)
        return;
    // The module is dropped while the picture is still set. The lazy match flag and the candidate
    // cache are cleared so the next picture works them out again.
    dropModule();
    m_private->hasMatchingModules.reset();
    m_private->picture.reset();
    m_private->candidateCache.clear();
    m_private->noModuleAvailable = false;
    // With no picture left, no module of the old list is in use, so a downloaded list can be
    // swapped in now. This finalizes and re-initializes the manager.
    if (isListReplacementPending())
        replaceLoadedListDatabase();
}

void CAFModulesManager::setNoModuleAvailable()
{
    if (m_private)
        m_private->noModuleAvailable = true;
}

bool CAFModulesManager::isNoModuleAvailable() const
{
    return m_private && m_private->noModuleAvailable;
}

QStringList CAFModulesManager::matchingModuleIds() const
{
    if (!m_private || !m_private->picture)
        return QStringList();
    std::vector<std::string> ids;
    // Asked anew at every call from the picture's EXIF; nothing is cached here.
    lists().list.GetMatchingModules(m_private->picture->getExif(), &ids);
    QStringList matching;
    for (const std::string& id : ids)
        matching.append(QString::fromStdString(id));
    return matching;
}

QStringList CAFModulesManager::candidateModuleIds()
{
    if (!m_private)
        return QStringList();
    // An empty result is never cached, so a picture without candidates asks the lists again each
    // time.
    if (!m_private->candidateCache.isEmpty())
        return m_private->candidateCache;
    QStringList candidates;
    // Each matching id is mapped to the "cid" of its module info and duplicates are dropped. For
    // example, two matching ids whose info both give the same cid yield one candidate.
    for (const QString& id : matchingModuleIds())
        candidates.append(
            QString::fromStdString(lists().list.GetModuleInfo(id.toStdString()).GetValueForKey("cid").AsString()));
    candidates.removeDuplicates();
    m_private->candidateCache = candidates;
    return candidates;
}

bool CAFModulesManager::hasMatchingModules() const
{
    if (!m_private)
        return false;
    // Worked out once per picture. selectOriginalImageFile and a failed module load also set it.
    if (!m_private->hasMatchingModules)
        m_private->hasMatchingModules = !matchingModuleIds().isEmpty();
    return *m_private->hasMatchingModules;
}

bool CAFModulesManager::isCurrentImageOriginal() const
{
    const OrvoImagePtr picture = m_private ? m_private->picture : OrvoImagePtr();
    ASSERT_X_RETURN_VALUE(picture, "no picture to judge", false);
    // Original means the camera body says so and the EXIF software tag does not contain "orvo".
    return Orvo::CameraBody::IsOriginalFromCamera(picture->getExif()) && !isProcessedByOrvoSoftware(picture);
}

bool CAFModulesManager::selectOriginalImageFile()
{
    if (isCurrentImageOriginal())
        return true;
    ASSERT_X_RETURN_VALUE(m_chooser, "no one to ask for the original file", false);
    const OrvoImagePtr picture = m_private->picture;
    // Loops until the chooser is cancelled, or until the chosen file gives original EXIF with at
    // least one matching module. Every other file is undone and warned about before asking again.
    for (;;) {
        if (!m_chooser->chooseOriginalFile(picture))
            return false;
        if (isCurrentImageOriginal() && !matchingModuleIds().isEmpty()) {
            m_private->hasMatchingModules = true;
            return true;
        }
        resetOriginalImageExif();
        ORVO_lmrv2::CMessageBox::warning(QApplication::activeWindow(), QObject::tr("Warning"),
                                         QObject::tr("File does not contain any valid EXIF data"), QMessageBox::Ok);
    }
}

void CAFModulesManager::resetOriginalImageExif()
{
    const IApplicationInterface* application = qobject_cast<IApplicationInterface*>(QCoreApplication::instance());
    ASSERT_X_RETURN(application, "no application interface");
    // In Photoshop mode the picture is left alone. Otherwise, when release() reports success,
    // setImage runs again with the same picture, which drops the module and clears the per-picture
    // caches.
    if (application->getAppMode() == Photoshop || !m_private || !m_private->picture)
        return;
    const OrvoImagePtr picture = m_private->picture;
    if (picture->release())
        setImage(picture);
}
