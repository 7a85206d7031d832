/*
 * Supplies the calibration list, module database and module classes with bodies that do no real
 * work. The loads, GetMatchingModules, ParseCAFId and NormalizeCAFId log a warning through
 * notAvailable and fail or return empty. The other getters and IsProfileOutOfDate return false,
 * empty or zero without logging. The Data structs are empty, and the constructors here never
 * allocate them.
 */
#include "Orvo/CAFList.h"
#include "Orvo/CalibrationModule.h"
#include "Orvo/CalibrationModuleDatabase.h"
#include "Orvo/Logging.h"

// Calibration list, module database and module files: not available in this
// build yet; every operation fails and says so.

namespace Orvo {

namespace {

// Logs the operation's name and returns false, so callers can return its result directly.
bool notAvailable(const char* operation)
{
    Log(kLogLevelWarning, "Calibration", "%s is not available in this build yet", operation);
    return false;
}

} // namespace

struct CalibrationModuleData {
};

struct CAFList::Data {
};

struct CalibrationModuleDatabase::Data {
};

CalibrationModule::CalibrationModule(const std::string& path) : m_path(path) {}

CalibrationModule::~CalibrationModule() = default;

bool CalibrationModule::Load(StatusTemplate* status)
{
    // The status gets kStatusNotAvailable and a message before logging, so a caller that passes a
    // status learns the reason.
    SetStatus(status, kStatusNotAvailable, "CalibrationModule::Load is not available in this build yet");
    return notAvailable("CalibrationModule::Load");
}

bool CalibrationModule::IsLoaded() const
{
    return false;
}

std::string CalibrationModule::GetModuleID() const
{
    return std::string();
}

double CalibrationModule::GetCropFactor() const
{
    return 0.0;
}

// m_data is left unallocated; nothing in these bodies reads it.
CalibrationModuleDatabase::CalibrationModuleDatabase() = default;

CalibrationModuleDatabase::~CalibrationModuleDatabase() = default;

bool CalibrationModuleDatabase::Load(const std::string&)
{
    return notAvailable("CalibrationModuleDatabase::Load");
}

Dictionary CalibrationModuleDatabase::GetModuleInfo(const std::string&) const
{
    return Dictionary();
}

CAFList::CAFList(const std::string& name) : m_name(name) {}

CAFList::~CAFList() = default;

bool CAFList::LoadDB(const std::string&)
{
    return notAvailable("CAFList::LoadDB");
}

void CAFList::UnloadDB() {}

bool CAFList::IsLoaded() const
{
    return false;
}

std::string CAFList::GetVersion() const
{
    return std::string();
}

bool CAFList::GetMatchingModules(const Exif*, std::vector<std::string>* moduleIds) const
{
    // Ids are cleared as in the working version, so callers always see an empty list.
    if (moduleIds)
        moduleIds->clear();
    return notAvailable("CAFList::GetMatchingModules");
}

Dictionary CAFList::GetModuleInfo(const std::string&) const
{
    return Dictionary();
}

// No module ever reads as out of date, and nothing is logged.
bool CAFList::IsProfileOutOfDate(const std::string&) const
{
    return false;
}

bool CAFList::ParseCAFId(const std::string&, unsigned int* moduleNumber, char* textPart,
                         std::size_t textPartCapacity, unsigned int* version)
{
    // Outputs are zeroed and the text is terminated, just as after a failed parse.
    if (moduleNumber)
        *moduleNumber = 0;
    if (textPart && textPartCapacity > 0)
        textPart[0] = '\0';
    if (version)
        *version = 0;
    return notAvailable("CAFList::ParseCAFId");
}

std::string CAFList::NormalizeCAFId(const std::string&)
{
    // Any input gives an empty id after the warning.
    notAvailable("CAFList::NormalizeCAFId");
    return std::string();
}

} // namespace Orvo
