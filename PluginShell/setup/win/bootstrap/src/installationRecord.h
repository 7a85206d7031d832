#pragma once

// What is known about an earlier installation of the product: whether the
// product of a bitness is installed and the language its setup was run in.
// The setup writes it into "<config>/Orvo Labs/lmrv2/installer.conf" (the
// user's configuration folder, $XDG_CONFIG_HOME or ~/.config) as lines of
// "key=value": "<product code>.LocalPackage" for each installed product and
// "OrvoAppLanguage" for the language.

#include <map>
#include <optional>
#include <string>

namespace bootstrap {

// The product codes of the two editions, one per bitness.
const char* productCode(int bitness);

std::string installationRecordPath();

class InstallationRecord
{
public:
    // An absent or unreadable file reads as no installation.
    static InstallationRecord read(const std::string& path);

    bool isProductInstalled(int bitness) const;
    std::optional<std::string> installerLanguage() const;

private:
    std::optional<std::string> value(const std::string& key) const;

    std::map<std::string, std::string> m_values;
};

} // namespace bootstrap
