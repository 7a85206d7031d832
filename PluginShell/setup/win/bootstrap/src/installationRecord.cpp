/*
 * Reads the key=value record of an earlier installation into a map. It answers from that map
 * whether a product of a given bitness is installed and which language its setup used; empty
 * values count as absent.
 */
#include "installationRecord.h"

#include "userFolders.h"

#include <fstream>

namespace bootstrap {

namespace {

const char kLocalPackageSuffix[] = ".LocalPackage";
const char kLanguageKey[] = "OrvoAppLanguage";

std::string trimmed(const std::string& text)
{
    // Spaces, tabs and carriage returns are trimmed, so lines ending in CR LF read the same as
    // others.
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

} // namespace

const char* productCode(int bitness)
{
    // Any bitness other than 64 gives the 32-bit code.
    return bitness == 64 ? LMRV_PRODUCT_CODE_64 : LMRV_PRODUCT_CODE_32;
}

std::string installationRecordPath()
{
    return userFolder("XDG_CONFIG_HOME", ".config") + "/Orvo Labs/lmrv2/installer.conf";
}

InstallationRecord InstallationRecord::read(const std::string& path)
{
    InstallationRecord record;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const std::string text = trimmed(line);
        const std::size_t equals = text.find('=');
        if (text.empty() || text[0] == '#' || equals == std::string::npos)
            continue;
        // The split is at the first '=', so a value may hold more of them, and a repeated key
        // keeps its last value. Example: ' key = a=b ' gives key 'key' and value 'a=b'.
        record.m_values[trimmed(text.substr(0, equals))] = trimmed(text.substr(equals + 1));
    }
    return record;
}

bool InstallationRecord::isProductInstalled(int bitness) const
{
    const std::optional<std::string> package = value(std::string(productCode(bitness)) + kLocalPackageSuffix);
    return package && !package->empty();
}

std::optional<std::string> InstallationRecord::installerLanguage() const
{
    const std::optional<std::string> language = value(kLanguageKey);
    if (!language || language->empty())
        return std::nullopt;
    return language;
}

std::optional<std::string> InstallationRecord::value(const std::string& key) const
{
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

} // namespace bootstrap
