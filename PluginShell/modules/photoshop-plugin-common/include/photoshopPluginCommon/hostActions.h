#pragma once

// Descriptors and references the plug-ins make or read, each freed however
// the caller ends.

#include "imageHostApi/actionHost.h"
#include "photoshopPluginCommon/hostSuites.h"

class HostDescriptor
{
public:
    // A new, empty descriptor.
    explicit HostDescriptor(const imageHost::ActionDescriptorSuite& suite) : m_suite(suite)
    {
        throwOnHostError(m_suite.make(&m_descriptor));
    }
    // The descriptor held in its stored form; a failure when there is none.
    HostDescriptor(const imageHost::ActionDescriptorSuite& suite, imageHost::HostHandle stored) : m_suite(suite)
    {
        if (!stored)
            throw HostCallFailure{imageHost::kFilterBadParameters};
        throwOnHostError(m_suite.handleToDescriptor(stored, &m_descriptor));
    }
    ~HostDescriptor()
    {
        if (m_descriptor)
            m_suite.free(m_descriptor);
    }
    HostDescriptor(const HostDescriptor&) = delete;
    HostDescriptor& operator=(const HostDescriptor&) = delete;

    imageHost::ActionDescriptor get() const { return m_descriptor; }

private:
    const imageHost::ActionDescriptorSuite& m_suite;
    imageHost::ActionDescriptor m_descriptor = nullptr;
};

class HostReference
{
public:
    explicit HostReference(const imageHost::ActionReferenceSuite& suite) : m_suite(suite)
    {
        throwOnHostError(m_suite.make(&m_reference));
    }
    ~HostReference()
    {
        if (m_reference)
            m_suite.free(m_reference);
    }
    HostReference(const HostReference&) = delete;
    HostReference& operator=(const HostReference&) = delete;

    imageHost::ActionReference get() const { return m_reference; }

private:
    const imageHost::ActionReferenceSuite& m_suite;
    imageHost::ActionReference m_reference = nullptr;
};

inline const imageHost::ActionDescriptorSuite& actionDescriptors(CHostSuites& suites)
{
    return suites.require<imageHost::ActionDescriptorSuite>(imageHost::kActionDescriptorSuiteName,
                                                            imageHost::kActionDescriptorSuiteVersion);
}

inline const imageHost::ActionReferenceSuite& actionReferences(CHostSuites& suites)
{
    return suites.require<imageHost::ActionReferenceSuite>(imageHost::kActionReferenceSuiteName,
                                                           imageHost::kActionReferenceSuiteVersion);
}

inline const imageHost::ActionControlSuite& actionControl(CHostSuites& suites)
{
    return suites.require<imageHost::ActionControlSuite>(imageHost::kActionControlSuiteName,
                                                         imageHost::kActionControlSuiteVersion);
}
