/*
 * Keeps one lazily created log per module in a function-local static. instance() creates it the
 * first time the switch reads exactly "1". The constructor and destructor write start and stop
 * marker lines around everything else.
 */
#include "photoshopPluginCommon/pluginLog.h"

#include "photoshopPluginCommon/pluginSettings.h"

#include <ctime>

CPluginLog* CPluginLog::instance(const std::string& name)
{
    std::unique_ptr<CPluginLog>& log = held();
    // The name only counts at creation; later calls with another name return the same log.
    if (!log && PluginSettings::value(PluginSettings::kLogSwitchName) == std::string("1"))
        log.reset(new CPluginLog(name));
    return log.get();
}

void CPluginLog::resetInstance()
{
    held().reset();
}

std::unique_ptr<CPluginLog>& CPluginLog::held()
{
    // Destroyed with the module's other statics when the host unloads it.
    static std::unique_ptr<CPluginLog> log;
    return log;
}

std::string CPluginLog::filePath(const std::string& name)
{
    return PluginSettings::documentsFolder() + "/Orvo Lumaro 2/log/PhotoshopPluginLog-" + name + ".log";
}

CPluginLog::CPluginLog(const std::string& name) : m_file(filePath(name), std::ios::out | std::ios::trunc), m_name(name)
{
    writeLine("---Photoshop " + m_name + " Logger started---");
}

CPluginLog::~CPluginLog()
{
    writeLine("---Photoshop " + m_name + " Logger stopped---");
}

void CPluginLog::writeLine(const std::string& text)
{
    // A log whose folder is missing stays failed and writes nothing.
    m_file << static_cast<long long>(std::time(nullptr)) << ": " << text << '\n';
    // Flushed after every line, so each line reaches the file even if the host process ends
    // abruptly.
    m_file.flush();
}
