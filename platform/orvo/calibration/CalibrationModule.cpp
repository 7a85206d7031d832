/*
 * Loads a calibration module file into memory once and answers queries about it. Load reads and
 * checks the file and stores the result only on success, turning a failed read into a status code
 * and a message. The id the file should carry is taken from its file name, and the getters return
 * empty values until a load succeeds.
 */
#include "Orvo/CalibrationModule.h"

#include "CalibrationModuleData.h"
#include "Orvo/Logging.h"

#include <sys/stat.h>

namespace Orvo {

namespace {

// A module file is named by its module id: "<folder>/<id>.caf".
std::string idFromPath(const std::string& path)
{
    // For example, "lenses/ab12.caf" gives "ab12"; a name that is exactly ".caf" stays whole,
    // because the name must be longer than the extension.
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string extension = ".caf";
    if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        name.resize(name.size() - extension.size());
    return name;
}

int statusCodeOf(Calibration::CafStatus status, const std::string& path)
{
    struct stat info;
    switch (status) {
    case Calibration::CafStatus::Ok:
        return kStatusNone;
    case Calibration::CafStatus::Unreadable:
        // An unreadable file is split by whether it exists: if stat succeeds it is a read error,
        // otherwise the file was not found.
        return stat(path.c_str(), &info) == 0 ? kStatusReadError : kStatusFileNotFound;
    case Calibration::CafStatus::NotAModule:
    case Calibration::CafStatus::UnsupportedVersion:
        return kStatusUnsupportedFormat;
    case Calibration::CafStatus::Truncated:
    case Calibration::CafStatus::Damaged:
        return kStatusCorruptData;
    case Calibration::CafStatus::WrongModule:
        return kStatusInvalidArgument;
    }
    // Reached only for a status outside the listed cases.
    return kStatusReadError;
}

} // namespace

CalibrationModule::CalibrationModule(const std::string& path) : m_path(path) {}

CalibrationModule::~CalibrationModule() = default;

// Loaded once: agents may be rendering with the data, so a loaded module
// never changes.
bool CalibrationModule::Load(StatusTemplate* status)
{
    // A second Load after success reports no error and does not read the file again.
    if (m_data) {
        SetStatus(status, kStatusNone, std::string());
        return true;
    }
    // Reads into fresh data, and m_data is set only on success, so a failed load leaves the module
    // unloaded and a later Load tries again.
    auto data = std::make_unique<CalibrationModuleData>();
    std::string detail;
    const Calibration::CafStatus result =
        Calibration::readCafModuleFile(m_path, idFromPath(m_path), data->module, detail);
    if (result != Calibration::CafStatus::Ok) {
        // The message joins the status text and path, adding the detail in parentheses when there
        // is one.
        std::string message = std::string(Calibration::cafStatusText(result)) + ": " + m_path;
        if (!detail.empty())
            message += " (" + detail + ")";
        Log(kLogLevelWarning, "Calibration", "%s", message.c_str());
        SetStatus(status, statusCodeOf(result, m_path), message);
        return false;
    }
    m_data = std::move(data);
    SetStatus(status, kStatusNone, std::string());
    return true;
}

bool CalibrationModule::IsLoaded() const
{
    return m_data != nullptr;
}

std::string CalibrationModule::GetModuleID() const
{
    // Before a successful load the id is empty and the crop factor below is 0.0.
    return m_data ? m_data->module.moduleId : std::string();
}

double CalibrationModule::GetCropFactor() const
{
    return m_data ? m_data->module.cropFactor : 0.0;
}

} // namespace Orvo
