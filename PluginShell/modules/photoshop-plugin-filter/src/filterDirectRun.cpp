// The direct run: the document's pixels, profile, metadata, path and the
// host's version go to the plug-in library, which runs the program on them.
// The document itself is not changed here; the automation plug-in replays
// the filter to bring the corrected picture in.

#include "filterPlugin.h"

#include "photoshopPlugin/photoshopPluginExports.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

const imageHost::TypeId kHostSignature = imageHost::fourCharCode("8BIM");
const imageHost::TypeId kXmpProperty = imageHost::fourCharCode("xmpd");
const imageHost::TypeId kVersionProperty = imageHost::fourCharCode("vers");
const int32_t kPathBufferSize = 32768;

// Keeps the document's ICC profile locked while the library copies it, and
// puts the handle back in the lock state the host left it in.
class LockedProfile
{
public:
    LockedProfile(const imageHost::HandleSuite& handles, imageHost::HostHandle profile)
        : m_handles(handles), m_profile(profile)
    {
        if (!m_profile)
            return;
        m_handles.setLock(m_profile, true, &m_bytes, &m_wasLocked);
        m_size = m_bytes ? m_handles.getSize(m_profile) : 0;
    }
    ~LockedProfile() { restore(); }

    LockedProfile(const LockedProfile&) = delete;
    LockedProfile& operator=(const LockedProfile&) = delete;

    const void* bytes() const { return m_size > 0 ? m_bytes : nullptr; }
    int32_t size() const { return m_size > 0 ? m_size : 0; }

    void restore()
    {
        if (!m_profile)
            return;
        void* ignored = nullptr;
        bool lockedNow = true;
        m_handles.setLock(m_profile, m_wasLocked, &ignored, &lockedNow);
        m_profile = nullptr;
    }

private:
    const imageHost::HandleSuite& m_handles;
    imageHost::HostHandle m_profile;
    void* m_bytes = nullptr;
    bool m_wasLocked = false;
    int32_t m_size = 0;
};

// The document's XMP metadata as text; empty when the host has none.
std::string documentXmp(const imageHost::HandleSuite& handles, const imageHost::PropertySuite& properties)
{
    intptr_t simple = 0;
    imageHost::HostHandle xmp = nullptr;
    if (properties.getProperty(kHostSignature, kXmpProperty, 0, &simple, &xmp) != imageHost::kNoError || !xmp)
        return std::string();
    std::string text;
    const int32_t size = handles.getSize(xmp);
    void* bytes = nullptr;
    bool wasLocked = false;
    if (size >= 1) {
        handles.setLock(xmp, true, &bytes, &wasLocked);
        if (bytes)
            text.assign(static_cast<const char*>(bytes), size_t(size));
        bool lockedNow = true;
        handles.setLock(xmp, false, &bytes, &lockedNow);
    }
    handles.dispose(xmp);
    return text;
}

std::string documentPath(CHostSuites& suites, const imageHost::FilterRecord& record)
{
    const auto* paths = suites.find<imageHost::PathSuite>(imageHost::kPathSuiteName, imageHost::kPathSuiteVersion);
    if (!paths)
        return std::string();
    std::vector<char> buffer(kPathBufferSize, '\0');
    if (paths->getPathName(record.documentFile, buffer.data(), kPathBufferSize) != imageHost::kNoError)
        return std::string();
    buffer.back() = '\0';
    return std::string(buffer.data());
}

// "major.minor.fix" of the host; empty when the host does not say.
std::string hostVersion(const imageHost::PropertySuite& properties)
{
    intptr_t version = 0;
    imageHost::HostHandle unused = nullptr;
    if (properties.getProperty(kHostSignature, kVersionProperty, 0, &version, &unused) != imageHost::kNoError)
        return std::string();
    const uint32_t packed = uint32_t(version);
    return std::to_string(packed >> 16) + '.' + std::to_string((packed >> 8) & 0xFF) + '.' +
           std::to_string(packed & 0xFF);
}

// The input rows one after the other: the host's rows when they have no gap,
// else a packed copy.
const char* packedInput(const imageHost::FilterRecord& record, std::vector<char>& packed)
{
    const size_t width = size_t(record.imageSize.h);
    const size_t height = size_t(record.imageSize.v);
    const size_t rowBytes = width * 3 * size_t(record.depth / 8);
    if (!record.inData || record.inRowBytes < 0 || size_t(record.inRowBytes) < rowBytes)
        throw HostCallFailure{imageHost::kFilterBadParameters};
    const char* input = static_cast<const char*>(record.inData);
    if (size_t(record.inRowBytes) == rowBytes)
        return input;
    packed.resize(rowBytes * height);
    for (size_t y = 0; y < height; ++y)
        std::memcpy(packed.data() + y * rowBytes, input + y * size_t(record.inRowBytes), rowBytes);
    return packed.data();
}

} // namespace

imageHost::ErrorCode runDirectly(imageHost::FilterRecord& record, CHostSuites& suites)
{
    const auto& handles = suites.require<imageHost::HandleSuite>(imageHost::kHandleSuiteName,
                                                                 imageHost::kHandleSuiteVersion);
    const auto& properties = suites.require<imageHost::PropertySuite>(imageHost::kPropertySuiteName,
                                                                      imageHost::kPropertySuiteVersion);
    CPluginLibraryLoader& library = filterLibrary();

    LockedProfile profile(handles, record.iccProfile);
    const std::string xmp = documentXmp(handles, properties);
    const std::string path = documentPath(suites, record);
    const std::string version = hostVersion(properties);
    std::vector<char> packed;
    const char* pixels = packedInput(record, packed);

    CPhotoshopPluginApplication* application = library.function<CreatePhotoshopPluginApplicationFunction>(
        kCreateApplication)(record.imageSize.h, record.imageSize.v, record.depth, pixels, profile.size(),
                            profile.bytes(), xmp, nullptr, 0, true, path, version);
    if (!application)
        throw HostCallFailure{imageHost::kFilterBadParameters};
    library.function<LogDebugStrFunction>(kLogDebugStr)(
        "CPhotoshopPluginApplication created in filter plug-in for starting Standalone app");
    profile.restore();

    throwOnHostError(library.function<DoStartFunction>(kDoStart)(application));
    // The library stays loaded: its application object holds the corrected
    // picture until the automation plug-in has replayed it into the document.
    return imageHost::kNoError;
}
