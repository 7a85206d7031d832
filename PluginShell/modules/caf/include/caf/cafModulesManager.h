#pragma once

#include "standalone/orvoImageProxy.h"

#include <QObject>
#include <QStringList>

namespace Orvo {
class CalibrationModule;
} // namespace Orvo

// The process-wide keeper of the calibration modules: the module folder and
// the list database that says which module fits which camera and lens, the
// open picture and the module loaded for it.
class CAFModulesManager : public QObject
{
    Q_OBJECT

public:
    static CAFModulesManager* instance();
    // Prepares the folder, the built-in list database and modules, and loads
    // the list; false when the list cannot be had.
    static bool initialize();
    // Unloads the list and forgets everything.
    static bool finalize();

    // Forgets the previous picture, keeps this one and works out whether
    // modules match it. Loads no module.
    void setImage(OrvoImagePtr picture);
    // Forgets the picture, the loaded module and the matches.
    void reset();
    // The module loaded for the current picture, or null.
    Orvo::CalibrationModule* currentCalibrationModule() const;
    bool hasMatchingModules() const;

private:
    CAFModulesManager() = default;
    ~CAFModulesManager() override;
    QStringList matchingModuleIds() const;

    struct PrivateData;
    PrivateData* m_private = nullptr;
};
