/*
 * Holds one filter run's document for the plug-in library. The constructor copies the host's
 * pixels and ICC bytes into arrays it owns and takes over the settings array; the delete methods
 * free the copies before the object goes. pictureByteCount sizes the pixel copy and refuses sizes
 * past the library's 32-bit counts. The error texts live in one file-scope object reached through
 * pluginErrorTexts.
 */
#include "photoshopPluginApplication.h"

#include "pluginErrorTexts.h"
#include "utilsDll/errStrings.h"
#include "utilsDll/logging.h"
#include "utilsDll/processUtilities.h"

#include <cstring>
#include <limits>

namespace {

const char kLoggingApplicationName[] = "OrvoPhotoshop";

ORVO_lmrv2::CErrStrings g_pluginErrorTexts;

// count must be non-negative; both callers pass only positive counts.
std::unique_ptr<char[]> copyOf(const void* bytes, int64_t count)
{
    std::unique_ptr<char[]> copy(new char[size_t(count)]);
    std::memcpy(copy.get(), bytes, size_t(count));
    return copy;
}

} // namespace

ORVO_lmrv2::CErrStrings& pluginErrorTexts()
{
    return g_pluginErrorTexts;
}

CPhotoshopPluginApplication::CPhotoshopPluginApplication(int32_t width, int32_t height, int32_t depth,
                                                         const void* image, int32_t iccSize, const void* icc,
                                                         const std::string& xmp, char* pluginData,
                                                         int32_t pluginDataSize, bool showUI,
                                                         const std::string& imageFileName,
                                                         const std::string& hostVersion)
    : m_sourceWidth(width)
    , m_sourceHeight(height)
    , m_resultWidth(width)
    , m_resultHeight(height)
    , m_depth(depth)
    , m_xmp(xmp)
    , m_pluginData(pluginData)
    , m_pluginDataByteCount(pluginDataSize)
    , m_showUI(showUI)
    , m_imageFileName(imageFileName)
    , m_hostAppVersion(QString::fromStdString(hostVersion))
{
    // Both loggers are started before TRACE_SCOPE records the rest of the constructor.
    initLogger(nullptr, kLoggingApplicationName);
    ORVO_lmrv2::initLoggerForUtilsDll(g_logger, kLoggingApplicationName);
    TRACE_SCOPE;

    // An invalid size or a null image leaves m_image null and its count 0, so imageData() returns
    // null.
    const int64_t byteCount = pictureByteCount(width, height, depth);
    if (byteCount > 0 && image) {
        // The cast keeps the value, because pictureByteCount returns -1 for anything above
        // INT32_MAX.
        m_image = copyOf(image, byteCount);
        m_imageByteCount = int32_t(byteCount);
    }
    // The profile is copied only when a pointer and a positive size are both given; otherwise its
    // count stays 0.
    if (icc && iccSize > 0) {
        m_iccProfile = copyOf(icc, iccSize);
        m_iccByteCount = iccSize;
    }
    m_hostAppName = UtilsDll::currentProcessName();
}

// The host's last object goes when the host process ends, after the logger
// library is gone: nothing is logged here.
CPhotoshopPluginApplication::~CPhotoshopPluginApplication() = default;

// Widths and heights are widened before they are multiplied. For example, 1000 x 800 at 16 bits
// gives 1000*800*3*2 = 4,800,000 bytes, while 40000 x 40000 at 16 bits gives 9,600,000,000, which
// is over the limit and so returns -1 instead of wrapping. Any depth but 8 or 16 also gives -1.
int64_t CPhotoshopPluginApplication::pictureByteCount(int32_t width, int32_t height, int32_t depth)
{
    if (width <= 0 || height <= 0 || (depth != 8 && depth != 16))
        return -1;
    const int64_t count = int64_t(width) * int64_t(height) * 3 * (depth / 8);
    return count <= std::numeric_limits<int32_t>::max() ? count : -1;
}

// The count drops to 0 together with the array, so a caller that reads both never sees a size
// without pixels.
void CPhotoshopPluginApplication::deleteImageData()
{
    TRACE_SCOPE;
    m_image.reset();
    m_imageByteCount = 0;
}

void CPhotoshopPluginApplication::deleteICCProfileData()
{
    TRACE_SCOPE;
    m_iccProfile.reset();
    m_iccByteCount = 0;
}
