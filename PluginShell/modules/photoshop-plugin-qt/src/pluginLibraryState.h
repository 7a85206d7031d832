#pragma once

#include <memory>

class CPhotoshopPluginApplication;

// What the plug-in library keeps between the host's calls, shared by the
// filter plug-in, the automation plug-in and the filter's replay: the
// application object of the last filter run, and two flags of the replay.
class CPluginLibraryState
{
public:
    static CPluginLibraryState& instance();
    // Drops the application object and clears both flags.
    static void resetInstance();

    CPhotoshopPluginApplication* application() const { return m_application.get(); }
    // Deletes the current object (if any) and makes `application` current.
    void setApplication(std::unique_ptr<CPhotoshopPluginApplication> application);

    // True while the automation plug-in replays the filter: the filter then
    // copies the held picture instead of starting the program.
    bool automationStarted() const { return m_automationStarted; }
    void setAutomationStarted(bool started) { m_automationStarted = started; }
    // False while the automation plug-in resizes the document, so that a
    // filter run the resize triggers does nothing.
    bool filterMayStart() const { return m_filterMayStart; }
    void setFilterMayStart(bool mayStart) { m_filterMayStart = mayStart; }

private:
    CPluginLibraryState();
    ~CPluginLibraryState();

    std::unique_ptr<CPhotoshopPluginApplication> m_application;
    bool m_automationStarted = false;
    bool m_filterMayStart = false;
};
