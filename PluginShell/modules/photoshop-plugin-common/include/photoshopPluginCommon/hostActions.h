#pragma once

// Descriptors and references the plug-ins make or read, each freed however
// the caller ends.

#include "imageHostApi/actionHost.h"
#include "photoshopPluginCommon/hostSuites.h"

// A descriptor or reference the host makes and frees through its suite.
template <class Suite, class Object>
class HostActionObject
{
public:
    // A new, empty object.
    explicit HostActionObject(const Suite& suite) : m_suite(suite) { throwOnHostError(m_suite.make(&m_object)); }
    ~HostActionObject()
    {
        if (m_object)
            m_suite.free(m_object);
    }
    HostActionObject(const HostActionObject&) = delete;
    HostActionObject& operator=(const HostActionObject&) = delete;

    Object get() const { return m_object; }

protected:
    // Takes over an object the host has made already.
    HostActionObject(const Suite& suite, Object made) : m_suite(suite), m_object(made) {}

private:
    const Suite& m_suite;
    Object m_object = nullptr;
};

class HostDescriptor : public HostActionObject<imageHost::ActionDescriptorSuite, imageHost::ActionDescriptor>
{
public:
    using HostActionObject::HostActionObject;
    // The descriptor held in its stored form; a failure when there is none.
    HostDescriptor(const imageHost::ActionDescriptorSuite& suite, imageHost::HostHandle stored)
        : HostActionObject(suite, readStored(suite, stored))
    {
    }

private:
    static imageHost::ActionDescriptor readStored(const imageHost::ActionDescriptorSuite& suite,
                                                  imageHost::HostHandle stored)
    {
        if (!stored)
            throw HostCallFailure{imageHost::kFilterBadParameters};
        imageHost::ActionDescriptor descriptor = nullptr;
        throwOnHostError(suite.handleToDescriptor(stored, &descriptor));
        return descriptor;
    }
};

using HostReference = HostActionObject<imageHost::ActionReferenceSuite, imageHost::ActionReference>;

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
