#pragma once

#include "Orvo/Object.h"
#include "Orvo/Status.h"

#include <memory>
#include <string>

namespace Orvo {

struct CalibrationModuleData;

// A lens calibration of one camera body and lens, loaded from a module file
// (".caf"). Construct it on the file's path, Load it, Release it when done.
class ORVO_FRAMEWORK_API CalibrationModule : public Object {
public:
    explicit CalibrationModule(const std::string& path);

    // Reads and validates the file; false (with the status filled) for a
    // missing, damaged, truncated or unknown-version file.
    bool Load(StatusTemplate* status = nullptr);
    bool IsLoaded() const;

    const std::string& GetPath() const { return m_path; }
    // The module's id ("C1576a_000"); empty until loaded.
    std::string GetModuleID() const;
    // Crop factor of the sensor the lens was measured on; 0 when unknown.
    double GetCropFactor() const;

    // The loaded calibration, for the engine's automatic distortion stage;
    // null until loaded.
    const CalibrationModuleData* GetData() const { return m_data.get(); }

protected:
    ~CalibrationModule() override;

private:
    std::string m_path;
    std::unique_ptr<CalibrationModuleData> m_data;
};

} // namespace Orvo
