#pragma once

// The small log of a host plug-in, kept before the plug-in library is loaded
// (the library's own log cannot say why loading failed). Switched on per user
// with the setting "OrvoPSPlugInLogEnabled" set to exactly "1"; written to
// "<documents>/Orvo Lumaro 2/log/PhotoshopPluginLog-<name>.log" when that
// folder exists. Each plug-in module has its own log, truncated when it is
// created and closed when the module is unloaded.

#include <fstream>
#include <memory>
#include <string>

class CPluginLog
{
public:
    // The module's log, created under `name` when the switch is on; null
    // while the switch is off (it is read again at the next call).
    static CPluginLog* instance(const std::string& name);
    // Closes the module's log, as unloading the module does.
    static void resetInstance();

    ~CPluginLog();

    CPluginLog(const CPluginLog&) = delete;
    CPluginLog& operator=(const CPluginLog&) = delete;

    // One line: seconds since 1970-01-01 UTC, ": ", the text.
    void writeLine(const std::string& text);

    static std::string filePath(const std::string& name);

private:
    explicit CPluginLog(const std::string& name);

    static std::unique_ptr<CPluginLog>& held();

    std::ofstream m_file;
    std::string m_name;
};
