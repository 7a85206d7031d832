/*
 * Caches the suites acquired through the basic suite. A lookup first reuses an acquired suite of
 * the same name and version; otherwise it acquires the suite and records it. Destruction releases
 * every recorded suite, newest first.
 */
#include "photoshopPluginCommon/hostSuites.h"

#include <cstring>

CHostSuites::~CHostSuites()
{
    // Entries are only recorded after m_basicSuite acquired them, so it is non-null whenever this
    // list is not empty.
    for (auto suite = m_acquired.rbegin(); suite != m_acquired.rend(); ++suite)
        m_basicSuite->releaseSuite(suite->name, suite->version);
}

const void* CHostSuites::findSuite(const char* name, int32_t version)
{
    for (const AcquiredSuite& acquired : m_acquired) {
        if (std::strcmp(acquired.name, name) == 0 && acquired.version == version)
            return acquired.suite;
    }
    if (!m_basicSuite || !m_basicSuite->acquireSuite)
        return nullptr;
    const void* suite = nullptr;
    if (m_basicSuite->acquireSuite(name, version, &suite) != imageHost::kNoError || !suite)
        return nullptr;
    m_acquired.push_back({name, version, suite});
    return suite;
}
