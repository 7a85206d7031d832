// The manager's part of undo, snapshot and application states.

#include "caf/cafModulesManager.h"

#include "cafModulesManagerPrivate.h"

#include "baseStandaloneApplication/applicationInterface.h"
#include "interfaces/stateBlob.h"

#include "utilsDll/logging.h"

namespace {

// Keys of the state blob: the file the picture's EXIF came from, and the loaded module's id.
const char kExifFileNameKey[] = "image_exifFileName";
const char kLoadedModuleIdKey[] = "image_currentLoadedCId";

} // namespace

QString CAFModulesManager::id()
{
    return QStringLiteral("CAFModulesManager_ID");
}

QByteArray CAFModulesManager::doSerialize()
{
    // Without a picture the state is an empty blob.
    if (!m_private || !m_private->picture)
        return QByteArray();
    StateMap state;
    state.insert(kExifFileNameKey, m_private->picture->filePath());
    state.insert(kLoadedModuleIdKey, m_private->currentModuleId);
    return writeStateBlob(state);
}

void CAFModulesManager::deserialize(const QByteArray& state, bool, const QString&)
{
    const StateMap map = readStateBlob(state);
    const QString exifFileName = map.value(kExifFileNameKey).toString();
    const OrvoImagePtr picture = m_private ? m_private->picture : OrvoImagePtr();
    // The picture comes back first, because setImage drops the module; the module of the state is
    // loaded only afterwards.
    if (picture) {
        // An empty EXIF file name outside Photoshop mode releases the picture and resets it, as
        // resetOriginalImageExif does.
        if (exifFileName.isEmpty()) {
            const IApplicationInterface* application =
                qobject_cast<IApplicationInterface*>(QCoreApplication::instance());
            ASSERT_X(application, "no application interface");
            if (application && application->getAppMode() != Photoshop && picture->release())
                setImage(picture);
        } else {
            // The EXIF is read from the stored file, then setImage clears the module and the
            // per-picture caches.
            picture->loadExif(exifFileName);
            setImage(picture);
        }
    }
    const QString moduleId = map.value(kLoadedModuleIdKey).toString();
    // An empty id unloads any module, so a state without one also leaves none loaded.
    if (moduleId.isEmpty())
        unloadCalibrationModule();
    else
        loadCalibrationModule(moduleId);
}

bool CAFModulesManager::isEqual(const QByteArray& first, const QByteArray& second)
{
    // States are equal only when their bytes are.
    return first == second;
}
