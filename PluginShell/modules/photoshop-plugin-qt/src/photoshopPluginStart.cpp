// Running the program on the document: the exchange files, the program
// behind the wait dialog, and the answer.

#include "photoshopPluginApplication.h"

#include "freeSpaceCheck.h"
#include "hostedQtApplication.h"
#include "languageSupport/languageManager.h"
#include "photoshopDialog.h"
#include "pluginErrorTexts.h"
#include "pluginThread.h"
#include "qWinWidget.h"
#include "utilsDll/errStrings.h"
#include "utilsDll/logging.h"
#include "utilsDll/photoshopDataStructure.h"

#include <QLocalServer>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Results of start towards the host.
const int32_t kStartSucceeded = 0;
// Negative results for the host: an exchange that could not be written or read, a failure the
// program reported, and cancellation, which also covers any other end.
const int32_t kExchangeFailed = -36;
const int32_t kProgramFailed = -17;
const int32_t kStartCancelled = -128;

// Name of the hosted Qt application that each run sets up.
const char kHostedProgramName[] = "lmrv2";

} // namespace

// Runs the whole filter pass inside a hosted Qt application with the user's language loaded. Every
// exception is caught here: out of memory and any other failure each show their own dialog and
// give `kStartCancelled`, so nothing reaches the host.
int32_t CPhotoshopPluginApplication::start()
{
    TRACE_SCOPE;
    try {
        CHostedQtApplication::addHostedPluginFolder();
        const CHostedQtApplication application(kHostedProgramName);
        ORVO_lmrv2::CLanguageManager::instance()->loadLanguageForApp();
        // Runs after the language is loaded, so the error dialogs below use the loaded language.
        pluginErrorTexts().Retranslate();
        return startInApplication();
    } catch (const std::bad_alloc&) {
        pluginErrorTexts().ShowOutOfMemoryDialog();
    } catch (...) {
        pluginErrorTexts().ShowUnhandledExceptionDialog();
        LOG_DEBUG("Unhandled exception.");
    }
    return kStartCancelled;
}

int32_t CPhotoshopPluginApplication::startInApplication()
{
    // Refuses before anything is written when the free space check fails for the source size.
    if (!CFreeSpaceCheck::hasRoomFor(m_sourceWidth, m_sourceHeight)) {
        LOG_DEBUG("Too small free space!");
        pluginErrorTexts().ShowSmallFreeSpaceDialog();
        return kStartCancelled;
    }
    logDocument();

    // An empty path still gets a record that is cleared, but it counts as an exchange failure
    // below and the program is never started.
    const QString exchangePath = ORVO_lmrv2::PSDataStructure::newExchangePath();
    ORVO_lmrv2::PSDataStructure exchange(exchangePath);
    exchange.clear();
    if (exchangePath.isEmpty() || !writeExchange(exchange)) {
        // The host's pixels are released on this path too, because `writeExchange` is not reached
        // when the path is empty.
        deleteImageData();
        return kExchangeFailed;
    }
    runProgramBehindWaitDialog(exchangePath);
    // The answer is read back from the same record after the program has ended.
    return takeAnswer(exchange);
}

void CPhotoshopPluginApplication::logDocument() const
{
    LOG_DEBUG("Image data size: " << m_imageByteCount);
    LOG_DEBUG("Source image size: " << m_sourceWidth << ", " << m_sourceHeight);
    LOG_DEBUG("Source image depth: " << m_depth);
    LOG_DEBUG("Image file name: " << m_imageFileName);
    LOG_DEBUG("Host app name: " << m_hostAppName);
    LOG_DEBUG("Host app version: " << m_hostAppVersion);
}

// Fills the record with the picture, file name, metadata, recorded settings, host names and UI
// flag, then writes it. The exit code is preset to the no-result value, so a record the program
// never rewrites carries that code back to `takeAnswer`.
bool CPhotoshopPluginApplication::writeExchange(ORVO_lmrv2::PSDataStructure& exchange)
{
    exchange.setInputPicture(reinterpret_cast<const uchar*>(m_image.get()), m_imageByteCount, m_sourceWidth,
                             m_sourceHeight, m_depth);
    exchange.setImageFileName(m_imageFileName.c_str());
    if (!m_xmp.empty())
        exchange.setExif(QString::fromUtf8(m_xmp.data(), int(m_xmp.size())));
    if (m_pluginData && m_pluginDataByteCount > 0)
        exchange.setPluginData(m_pluginData.get(), unsigned(m_pluginDataByteCount));
    exchange.setShowUI(m_showUI);
    exchange.setHostAppName(m_hostAppName);
    exchange.setHostAppVersion(m_hostAppVersion);
    exchange.setExitCode(ORVO_lmrv2::kExchangeExitCodeNoResult);
    if (m_iccProfile) {
        exchange.setIccProfile(m_iccProfile.get(), m_iccByteCount);
        // The ICC profile is released right after it is copied into the record.
        deleteICCProfileData();
    }
    const bool written = exchange.serializeMap();
    // The exchange file holds the pixels now; the host's copy is not needed twice.
    deleteImageData();
    return written;
}

void CPhotoshopPluginApplication::runProgramBehindWaitDialog(const QString& exchangePath)
{
    // Declared in the reverse order of their release: the dialog goes first,
    // then the thread, the server and the adapter.
    QWinWidget hostWindow(nullptr, Qt::WindowFlags());
    QLocalServer waitingServer;
    // A failed listen is only logged; the program is still started.
    if (!ORVO_lmrv2::PSDataStructure::listenForProgram(waitingServer))
        LOG_ERROR("Cannot listen for the program on " << ORVO_lmrv2::PhotoshopDataStructure::waitingSocketPath());

    PluginThread programThread(exchangePath);
    ORVO_lmrv2::CPhotoshopDialog waitDialog(&hostWindow);
    // The thread ends when the program has ended; only then may the dialog close.
    QObject::connect(&programThread, &QThread::finished, &waitDialog, &QDialog::accept);
    // The thread starts before `exec`, so the program runs while the dialog's event loop keeps the
    // host responsive.
    programThread.start(QThread::InheritPriority);

    LOG_DEBUG("data.showUI()" << (m_showUI ? "true" : "false"));
    // Without a UI the dialog still runs modally but is fully transparent, so the host stays
    // blocked until the program ends.
    if (!m_showUI)
        waitDialog.setWindowOpacity(0);
    try {
        // A program that is missing or ends at once may be gone already; its
        // finished signal is then still queued, but the dialog need not wait.
        if (!programThread.isFinished())
            waitDialog.exec();
    } catch (...) {
        LOG_DEBUG("catch (...)");
    }
    // Waits for the process even if `exec` returned early or threw, so the record is read only
    // after the program is done.
    programThread.wait();
}

// Maps the program's exit code to a result. The failure code gives `kProgramFailed` and any other
// non-success code gives `kStartCancelled`; only success takes the new picture and settings.
int32_t CPhotoshopPluginApplication::takeAnswer(ORVO_lmrv2::PSDataStructure& exchange)
{
    if (!exchange.deserializeMap())
        return kExchangeFailed;
    LOG_DEBUG("data.deserializeMap()");

    const int exitCode = exchange.exitCode();
    if (exitCode == ORVO_lmrv2::kExchangeExitCodeFailure) {
        LOG_DEBUG("result = controlErr;");
        return kProgramFailed;
    }
    if (exitCode != ORVO_lmrv2::ORVO_QTAPP_EXIT_CODE_SUCCESS) {
        LOG_DEBUG("exitCode = " << exitCode);
        LOG_DEBUG("result = userCanceledErr;");
        return kStartCancelled;
    }
    LOG_DEBUG("if(data.exitCode() == ORVO_QTAPP_EXIT_CODE_SUCCESS)");

    const int32_t width = exchange.pictureWidth();
    const int32_t height = exchange.pictureHeight();
    // The size is counted from the answer's dimensions but with the source depth.
    const int64_t byteCount = pictureByteCount(width, height, m_depth);
    // An answer that the 32-bit counts of the interface cannot carry is not taken.
    if (byteCount < 0)
        return kExchangeFailed;

    const size_t answerBytes = size_t(exchange.pictureSize());
    // Copies no more than the expected count and zero-fills any shortfall: an expected 600 bytes
    // against a 500-byte answer copies 500 and zeroes 100.
    const size_t copied = std::min(size_t(byteCount), answerBytes);
    std::unique_ptr<char[]> picture(new char[size_t(byteCount)]);
    std::memcpy(picture.get(), exchange.inputPicture(), copied);
    std::memset(picture.get() + copied, 0, size_t(byteCount) - copied);
    // The new buffer replaces the held picture, and the byte count and result size follow it.
    m_image = std::move(picture);
    m_imageByteCount = int32_t(byteCount);
    m_resultWidth = width;
    m_resultHeight = height;

    const QByteArray recordedSettings = exchange.pluginData();
    // Old settings are dropped even when the answer carries none, so `getPluginData` then reports
    // a size of 0.
    m_pluginData.reset();
    m_pluginDataByteCount = 0;
    if (!recordedSettings.isEmpty()) {
        m_pluginData.reset(new char[size_t(recordedSettings.size())]);
        std::memcpy(m_pluginData.get(), recordedSettings.constData(), size_t(recordedSettings.size()));
        m_pluginDataByteCount = recordedSettings.size();
    }
    return kStartSucceeded;
}
