/*
 * Loads the calibration module file for a requested id, trying the user's modules folder and then
 * the program's folder, and emits loaded with the first module that loads, or with null when none
 * does. loadModule stores the picture and the id and loads at once. clear forgets both, and load
 * without a picture emits nothing.
 */
#include "caf/calibrationModuleLoader.h"

#include "caf/cafFiles.h"

#include "Orvo/CalibrationModule.h"
#include "utilsDll/logging.h"

void CalibrationModuleLoader::loadModule(OrvoImagePtr picture, const QString& cid)
{
    m_picture = std::move(picture);
    m_requestedId = cid;
    load();
}

void CalibrationModuleLoader::load()
{
    if (!m_picture)
        return;
    for (const QString& path : getInstalledCafFilePaths(m_requestedId)) {
        // Each module starts with one reference. A module that loads is handed on with it through
        // loaded, and a refused one is released here.
        Orvo::CalibrationModule* module = new Orvo::CalibrationModule(path.toStdString());
        Orvo::StatusTemplate status;
        if (module->Load(&status)) {
            emit loaded(module);
            return;
        }
        LOG_DEBUG("Calibration module refused: " << status.GetMessage());
        module->Release();
    }
    emit loaded(nullptr);
}

void CalibrationModuleLoader::clear()
{
    m_picture.reset();
    m_requestedId.clear();
}
