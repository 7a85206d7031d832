#pragma once

// The host suites one entry call uses, and how failures travel inside the
// plug-ins: thrown as the code the entry point then returns to the host.

#include "imageHostApi/hostBasics.h"

#include <vector>

// A failure on the way, carrying the code the host is given.
struct HostCallFailure
{
    imageHost::ErrorCode code;
};

inline void throwOnHostError(imageHost::ErrorCode code)
{
    if (code != imageHost::kNoError)
        throw HostCallFailure{code};
}

// Acquires suites through the host's basic suite on first use and releases
// every one it acquired when it goes, before the entry call returns.
class CHostSuites
{
public:
    explicit CHostSuites(imageHost::BasicSuite* basicSuite) : m_basicSuite(basicSuite) {}
    ~CHostSuites();

    CHostSuites(const CHostSuites&) = delete;
    CHostSuites& operator=(const CHostSuites&) = delete;

    imageHost::BasicSuite* basicSuite() const { return m_basicSuite; }

    // The suite, or null when the host has no basic suite or cannot give it.
    template <class Suite>
    const Suite* find(const char* name, int32_t version)
    {
        return static_cast<const Suite*>(findSuite(name, version));
    }

    // The suite; a failure (kFilterBadParameters) when it cannot be had.
    template <class Suite>
    const Suite& require(const char* name, int32_t version)
    {
        const Suite* suite = find<Suite>(name, version);
        if (!suite)
            throw HostCallFailure{imageHost::kFilterBadParameters};
        return *suite;
    }

private:
    struct AcquiredSuite
    {
        const char* name;
        int32_t version;
        const void* suite;
    };

    const void* findSuite(const char* name, int32_t version);

    imageHost::BasicSuite* m_basicSuite;
    std::vector<AcquiredSuite> m_acquired;
};
