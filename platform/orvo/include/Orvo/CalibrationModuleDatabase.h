#pragma once

#include "Orvo/Dictionary.h"

#include <memory>
#include <string>

namespace Orvo {

// Keys of a module's information (text values).
inline constexpr const char* kModuleBodyBrand = "BodyBrand";
inline constexpr const char* kModuleBodyName = "BodyName";
inline constexpr const char* kModuleLensName = "LensName";
inline constexpr const char* kModuleDescription = "Description";

// Names and descriptions of the modules of the list database.
class ORVO_FRAMEWORK_API CalibrationModuleDatabase {
public:
    CalibrationModuleDatabase();
    ~CalibrationModuleDatabase();
    CalibrationModuleDatabase(const CalibrationModuleDatabase&) = delete;
    CalibrationModuleDatabase& operator=(const CalibrationModuleDatabase&) = delete;

    // Opens the list database file (read only); false when it cannot be read.
    bool Load(const std::string& path);
    // Body brand, body name, lens name and description of a module id;
    // empty when the id is unknown or nothing is loaded.
    Dictionary GetModuleInfo(const std::string& moduleId) const;

    struct Data;

private:
    std::unique_ptr<Data> m_data;
};

} // namespace Orvo
