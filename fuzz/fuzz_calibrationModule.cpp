// Calibration module files, as they come from a download or the user's module folder.

#include "FuzzTarget.h"

#include "CafModuleFile.h"

LMRV_FUZZ_TARGET(calibrationModule)
{
    Orvo::Calibration::CafModuleData module;
    std::string detail;
    if (Orvo::Calibration::decodeCafModule(data, size, module, detail) == Orvo::Calibration::CafStatus::Ok)
        Orvo::Calibration::encodeCafModule(module);
}
