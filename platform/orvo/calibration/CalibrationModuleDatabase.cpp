#include "Orvo/CalibrationModuleDatabase.h"

#include "ListDatabase.h"
#include "Orvo/Logging.h"

namespace Orvo {

struct CalibrationModuleDatabase::Data {
    Calibration::ListDatabase list;
};

CalibrationModuleDatabase::CalibrationModuleDatabase() : m_data(new Data) {}

CalibrationModuleDatabase::~CalibrationModuleDatabase() = default;

bool CalibrationModuleDatabase::Load(const std::string& path)
{
    std::string error;
    if (m_data->list.open(path, error))
        return true;
    Log(kLogLevelWarning, "Calibration", "module database: %s", error.c_str());
    return false;
}

// The names of a matching id ("<cid>@<body>") are those of that body; a bare
// module id names the first body of the list that the module serves.
Dictionary CalibrationModuleDatabase::GetModuleInfo(const std::string& moduleId) const
{
    Calibration::ListModuleRow row;
    Calibration::ListBody body;
    if (!m_data->list.moduleRowForId(moduleId, row) || !m_data->list.body(row.body, body))
        return Dictionary();

    Dictionary info;
    info.SetValueForKey(kModuleBodyBrand, Value(body.maker.c_str()));
    info.SetValueForKey(kModuleBodyName, Value(body.model.c_str()));
    info.SetValueForKey(kModuleLensName, Value(row.name.c_str()));
    info.SetValueForKey(kModuleDescription, Value((row.name + " (" + row.cid + ")").c_str()));
    return info;
}

} // namespace Orvo
