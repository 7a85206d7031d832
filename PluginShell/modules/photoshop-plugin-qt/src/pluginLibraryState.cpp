/*
 * Holds the library's single state object, built on first use inside `instance`. The application
 * object is owned through it, and `resetInstance` returns it to its initial state.
 */
#include "pluginLibraryState.h"

#include "photoshopPluginApplication.h"

CPluginLibraryState& CPluginLibraryState::instance()
{
    // This is a function-local static, built once on the first call and shared by every later one.
    static CPluginLibraryState state;
    return state;
}

void CPluginLibraryState::resetInstance()
{
    CPluginLibraryState& state = instance();
    state.m_application.reset();
    state.m_automationStarted = false;
    state.m_filterMayStart = false;
}

CPluginLibraryState::CPluginLibraryState() = default;
CPluginLibraryState::~CPluginLibraryState() = default;

void CPluginLibraryState::setApplication(std::unique_ptr<CPhotoshopPluginApplication> application)
{
    // The former object goes before the new one is built into its place.
    m_application.reset();
    m_application = std::move(application);
}
