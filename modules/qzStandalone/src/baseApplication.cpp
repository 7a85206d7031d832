/*
 * Generic application shell. At start-up it splits the raw command line into known options and
 * file arguments. It then records the exit-code file and launch mode, clears any stale result
 * files and creates the statistics handler. After that it hands off to the Standalone,
 * Lightroom/Aperture or Photoshop start-up path, and each path returns an AppInitCode. For
 * Photoshop, the host's picture and recorded filter settings come from the plug-in exchange
 * record. run() later turns the event loop's outcome and the static image-saved flag into the
 * record's exit code, and on success hands the result pixels back. The main window and statistics
 * handler are created once and kept in members.
 */
#include "baseApplication.h"

#include "mixpanelStatisticSender/mixpanelStatisticHandler.h"

#include "baseMainWindow.h"
#include "customWindowsStyle.h"
#include "crashWatcher.h"
#include "exitFiles.h"

#include "baseStandaloneApplication/globalStrings.h"
#include "engineHelpers/PSHelper.h"
#include "interfaces/IProcessEngine.h"
#include "languageSupport/languageManager.h"
#include "standalone/orvoImageProxy.h"
#include "utilsDll/appLook.h"
#include "utilsDll/debugOutput.h"
#include "utilsDll/fileUtilities.h"
#include "utilsDll/logging.h"
#include "utilsDll/messageBox.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"
#include "variantMapStream/variantMapStream.h"

#include <QBuffer>
#include <QDir>

// Shared by the whole process through setImageSaved; run() reads it after the event loop to tell a
// saved result from none.
bool CBaseApplication::s_imageSaved = false;

using ORVO_lmrv2::kExchangeExitCodeFailure;
using ORVO_lmrv2::kExchangeExitCodeNoResult;

namespace {

// Only these names can take a value; any other "--" argument is treated as a file argument.
const char* const kKnownOptionNames[] = {
    "batch-mode", "select-preset", "session", "process-image", "touch-image", "save-image", "no-save-dialog",
    "plugin-name", "mkcrm", "app-result-xml-file-path", "script", "", "exit-code-file", "terminate-app",
};

bool isKnownOptionName(const QString& name)
{
    for (const char* known : kKnownOptionNames) {
        if (name == QLatin1String(known))
            return true;
    }
    return false;
}

// Unknown options are kept among the files, so a misspelt option reaches the file-type check and
// is refused there.
void noteFileArgument(const QString& argument, QStringList& files)
{
    LOG_DEBUG("Unknown argument name: " << argument);
    files.append(argument);
}

// "true" in any letter case.
bool isTrueText(const QString& value)
{
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The launch mode a "plugin-name" value asks for; the names are exact, letter case included.
ApplicationMode modeForPluginName(const QString& name)
{
    if (name == QLatin1String("lightroom"))
        return Lightroom;
    if (name == QLatin1String("aperture"))
        return Aperture;
    if (name == QLatin1String("photoshop"))
        return Photoshop;
    return Standalone;
}

// The window state recorded with the filter; the host keeps it for us, so
// nothing of it is used unless it reads whole.
QMap<QString, QVariant> readRecordedSettings(const QByteArray& recorded)
{
    // Opened for reading and writing over a copy of the bytes; a failed read or an invalid map
    // gives an empty map rather than part of one.
    QBuffer buffer;
    buffer.setData(recorded);
    buffer.open(QIODevice::ReadWrite);
    QMap<QString, QVariant> settings;
    if (!readVariantMapFromDevice(settings, &buffer) || !isVariantMapValid(settings)) {
        LOG_ERROR("Recorded filter settings of " << recorded.size() << " bytes were not restored");
        return {};
    }
    return settings;
}

} // namespace

// A reference, so the count tracks what the Qt application object leaves in argc after removing
// the arguments it consumed.
CBaseApplication::CBaseApplication(int& argc, char** argv)
    : IApplicationInterface(argc, argv)
    , m_argumentCount(argc)
    , m_arguments(argv)
    , m_linePointPixmaps{QPixmap(QStringLiteral(":/icons/keystoning/line-point.png")),
                         QPixmap(QStringLiteral(":/icons/keystoning/line-point-pressed.png")),
                         QPixmap(QStringLiteral(":/icons/keystoning/line-point-hover.png")),
                         QPixmap(QStringLiteral(":/icons/keystoning/line-point-focused.png"))}
    , m_startDateTime(QDateTime::currentDateTime())
    , m_startTime(QTime::currentTime())
{
    // Queued signal arguments of the engine and the views.
    qRegisterMetaType<OrvoImagePtr>("OrvoImagePtr");
    setStyle(new CustomWindowsStyle);
    setOrganizationName(ORVO_lmrv2::kOrganizationName);
    setOrganizationDomain(QStringLiteral(LMRV_ORGANIZATION_DOMAIN));
    setApplicationName(ORVO_lmrv2::kProductName);
    ORVO_lmrv2::loadAppLogoIcon();
    ORVO_lmrv2::CLanguageManager::instance()->loadLanguageForApp();
    // Deleted again in the destructor; the warnings shown during initialize read from it, so it
    // must exist before initialize runs.
    g_globalStrings = new GlobalStrings;
}

CBaseApplication::~CBaseApplication()
{
    // The window is deleted before the global strings it may still use.
    delete m_mainWindow;
    m_mainWindow = nullptr;
    delete g_globalStrings;
    g_globalStrings = nullptr;
    processEvents();
}

// Qt's own list of arguments has lost each byte of a file name that is no UTF-8.
QStringList CBaseApplication::getArguments() const
{
    // Index 0 is the program path; initialize drops it before parsing.
    QStringList arguments;
    for (int i = 0; i < m_argumentCount; ++i)
        arguments.append(ORVO_lmrv2::pathFromNative(m_arguments[i]));
    return arguments;
}

// Only an argument that begins with "--" can name an option; any other one
// is a file argument (unless it is the value of the option before it). The
// value of "--name=value" is everything after the first "=".
bool CBaseApplication::parseCmdParams(CommandLineOptions& options, const QStringList& arguments, QStringList& files)
{
    // The name of a known option still waiting for its value, used only while nameExpected is
    // false.
    QString pendingName;
    bool nameExpected = true;
    for (const QString& argument : arguments) {
        const bool isOption = argument.startsWith(QLatin1String("--"));
        // When the previous argument was a known name without "=", a plain argument becomes its
        // value.
        if (!isOption && !nameExpected) {
            options.insert(pendingName, argument);
            nameExpected = true;
            continue;
        }
        // A "--" argument right after a pending name leaves that name without a value. Example:
        // "--batch-mode --session x" stores only session=x.
        nameExpected = true;
        if (!isOption) {
            noteFileArgument(argument, files);
            continue;
        }
        // Example: "--plugin-name=lightroom" gives name "plugin-name" and value "lightroom";
        // "--foo=1" goes to the files because "foo" is not known.
        const QString key = argument.mid(2);
        const int equals = key.indexOf('=');
        if (equals >= 0) {
            const QString name = key.left(equals);
            if (isKnownOptionName(name))
                options.insert(name, key.mid(equals + 1));
            else
                noteFileArgument(argument, files);
        } else if (isKnownOptionName(key)) {
            pendingName = key;
            nameExpected = false;
        } else {
            noteFileArgument(argument, files);
        }
    }
    return true;
}

AppInitCode CBaseApplication::initialize(CCrashWatcherHolder* crashWatchHolder)
{
    TRACE_SCOPE;
    LOG_DEBUG("CApplication::initialize started");

    // The arguments are logged, numbered from 1, with the program path included.
    QStringList arguments = getArguments();
    for (int i = 0; i < arguments.size(); ++i)
        LOG_DEBUG("arg " << i + 1 << ": " << arguments.at(i));
    if (!arguments.isEmpty())
        arguments.removeFirst();

    CommandLineOptions options;
    QStringList files;
    parseCmdParams(options, arguments, files);
    // Runs before the launch mode is set and before the statistics handler exists, so an override
    // must not rely on either.
    handleApplicationOptions(options);

    // Known before "terminate-app" is honoured, so that request also leaves its exit code.
    setExitCodeFilePath(options.value(QStringLiteral("exit-code-file")));
    // A missing or unrecognised plugin-name gives Standalone.
    const ApplicationMode mode = modeForPluginName(options.value(QStringLiteral("plugin-name")));
    // A host that reads a result file must not find an earlier run's there,
    // even when this run ends before it writes one.
    if (mode == Lightroom || mode == Aperture)
        removeStaleResultFile(options.value(QStringLiteral("app-result-xml-file-path")));
    // Unlike the other boolean options, this one matches only the exact lowercase "true".
    if (options.value(QStringLiteral("terminate-app")) == QLatin1String("true"))
        return AppInitTerminate;

    m_statisticHandler = new MixpanelStatisticHandler(this);
    m_statisticHandler->setApplication(this);
    m_statisticHandler->setProcessEngine(getProcessEngine());

    setMode(mode);
    // The count includes files that later fail the type check.
    if (mode == Standalone)
        m_startedWithFiles = !files.isEmpty();
    // The crash flag is chosen by mode, so setMode must run first.
    if (crashWatchHolder) {
        crashWatchHolder->watch(getCrashFlagName());
        m_previousRunState = crashWatchHolder->previousRunState();
    }

    switch (m_mode) {
    case Lightroom:
    case Aperture:
        setResultXmlFilePath(options.value(QStringLiteral("app-result-xml-file-path")));
        // When the host passes no file arguments, the "process-image" option supplies the single
        // file; files therefore always has at least one entry on this path.
        if (files.isEmpty())
            files.append(QDir::toNativeSeparators(options.value(QStringLiteral("process-image"))));
        return initializeLightroom(options, files);
    case Photoshop:
        return initializePS(options);
    default:
        return initializeStandalone(files);
    }
}

// The mode is also stored as the last launch mode; Undefined changes only the member.
void CBaseApplication::setMode(ApplicationMode mode)
{
    m_mode = mode;
    switch (mode) {
    case Standalone: ORVO_lmrv2::setLastLaunchMode(ORVO_lmrv2::kLaunchModeStandalone); break;
    case Photoshop: ORVO_lmrv2::setLastLaunchMode(ORVO_lmrv2::kLaunchModePhotoshop); break;
    case Lightroom: ORVO_lmrv2::setLastLaunchMode(ORVO_lmrv2::kLaunchModeLightroom); break;
    case Aperture: ORVO_lmrv2::setLastLaunchMode(ORVO_lmrv2::kLaunchModeAperture); break;
    case Undefined: break;
    }
}

bool CBaseApplication::isSupportedImageFileType(const QString& path)
{
    LOG_DEBUG("By default application supports only tiff and jpg files. You can change this in "
              "CBaseApplication::isSupportedImageFileType");
    // A suffix match, so "photo.JPG" and "a.tiff" pass while "a.png" does not.
    for (const char* extension : {ORVO_lmrv2::kExtensionJpg, ORVO_lmrv2::kExtensionJpeg, ORVO_lmrv2::kExtensionTif,
                                  ORVO_lmrv2::kExtensionTiff}) {
        if (path.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

AppInitCode CBaseApplication::initializeStandalone(const QStringList& files)
{
    QStringList supportedFiles;
    for (const QString& file : files) {
        if (isSupportedImageFileType(file))
            supportedFiles.append(file);
    }
    // Refused only when every file was unsupported; with mixed input the unsupported ones are
    // dropped silently. Example: two .png files gives the plural message.
    if (!files.isEmpty() && supportedFiles.isEmpty()) {
        showWarning(files.size() == 1 ? g_globalStrings->notSupportString() : g_globalStrings->notSupportFilesString());
        return AppInitFailed;
    }

    IProcessEngine* engine = getProcessEngine();
    // The picture decodes while the window is built.
    if (engine && supportedFiles.size() == 1)
        engine->beginOpening(supportedFiles.first());
    CBaseMainWindow* window = ensureMainWindow();
    if (!window)
        return AppInitFailed;

    // No files: an empty window and the event loop.
    if (supportedFiles.isEmpty()) {
        window->showMaximized();
        return AppInitRunEventLoop;
    }
    if (supportedFiles.size() == 1) {
        if (!window->openFile(supportedFiles.first(), QString()))
            return AppInitFailed;
        window->showMaximized();
        return AppInitFilesOpened;
    }
    // The window is shown before the batch opens, unlike the single-file case, where the file
    // opens first.
    window->showMaximized();
    return window->openFilesInBatchMode(supportedFiles) ? AppInitFilesOpened : AppInitFailed;
}

AppInitCode CBaseApplication::initializeLightroom(const CommandLineOptions& options, const QStringList& files)
{
    // Batch mode with no "select-preset" value goes straight to startBatch; any non-empty value
    // asks for preset selection and drops the file list.
    if (isTrueText(options.value(QStringLiteral("batch-mode")))) {
        LOG_DEBUG("Batch mode is on");
        const QString session = options.value(QStringLiteral("session"));
        if (options.value(QStringLiteral("select-preset")).isEmpty())
            return startBatch(files, session);
        return startBatchWithPresetSelection(session);
    }
    // Several files go to the refusal path, which CApplication extends with a Session Started
    // report.
    if (files.size() > 1)
        return initLRwithMultipleSelection(files);

    // Read only on the single-file path; batch and multi-file launches keep the save dialog.
    m_noSaveDialog = isTrueText(options.value(QStringLiteral("no-save-dialog")));
    // The picture decodes while the window is built.
    if (IProcessEngine* engine = getProcessEngine())
        engine->beginOpening(files.first());
    CBaseMainWindow* window = ensureMainWindow();
    // files.first() is safe because initialize guarantees at least one entry on this path.
    if (!window || !window->openFile(files.first(), QString()))
        return AppInitFailed;
    window->showMaximized();
    return AppInitRunEventLoop;
}

AppInitCode CBaseApplication::initializePS(const CommandLineOptions& options)
{
    // The "process-image" option names the exchange record, not an image file.
    m_pluginDataStructure.setFilePath(QDir::toNativeSeparators(options.value(QStringLiteral("process-image"))));
    m_openedPluginImage = openPluginImage();
    if (!m_openedPluginImage)
        return AppInitFailed;

    // Settings are decoded only when the record carries some; otherwise the member map stays
    // empty.
    const QByteArray recordedSettings = recordedFilterSettings();
    if (!recordedSettings.isEmpty())
        m_recordedFilterSettings = readRecordedSettings(recordedSettings);
    // The engine is created here even when no window follows.
    getProcessEngine();
    // A run without UI skips the window; run() then returns without an event loop.
    if (!m_pluginDataStructure.showUI())
        return AppInitRunEventLoop;

    CBaseMainWindow* window = ensureMainWindow();
    if (!window || !window->openImage(m_openedPluginImage, m_recordedFilterSettings))
        return AppInitFailed;
    LOG_DEBUG("Opened image array size: " << m_pluginDataStructure.pictureSize());
    window->showMaximized();
    return AppInitRunEventLoop;
}

OrvoImagePtr CBaseApplication::openPluginImage()
{
    // An unreadable record gives a null picture, which makes initializePS and run() fail.
    if (!m_pluginDataStructure.deserializeMap())
        return OrvoImagePtr();
    // Set as soon as the record is read, so a run that ends before saving reports no result.
    m_pluginDataStructure.setExitCode(kExchangeExitCodeNoResult);
    OrvoImagePtr picture = PSHelper::createBufferImage(m_pluginDataStructure);
    if (picture) {
        // Handed to the override before the format name is set.
        setOpenedPluginImage(picture);
        picture->setFormatName(QStringLiteral("Buffer"));
    }
    return picture;
}

AppInitCode CBaseApplication::initLRwithMultipleSelection(const QStringList&)
{
    qCDebug(ORVO_lmrv2::developerOutput, "Lightroom edit in... for multiple files");
    showWarning(multipleImagesRefusal());
    return AppInitFailed;
}

int CBaseApplication::run()
{
    // getAppMode throws if no mode was chosen, so run must follow a successful initialize.
    const bool photoshop = getAppMode() == Photoshop;
    if (photoshop && !m_openedPluginImage)
        return kExchangeExitCodeFailure;
    const bool withoutWindow = photoshop && !m_pluginDataStructure.showUI();
    // A windowless Photoshop run with recorded settings clears the saved flag, so it ends with the
    // no-result exit code.
    if (photoshop && !recordedFilterSettings().isEmpty() && getProcessEngine() && !m_mainWindow) {
        ASSERT(withoutWindow);
        s_imageSaved = false;
    }

    if (!withoutWindow) {
        exec();
        // Success is provisional: the next check downgrades it when nothing was saved. Example:
        // the user closes the window without saving, so exec returns, the code becomes success and
        // then no-result, and nothing is handed back.
        m_pluginDataStructure.setExitCode(ORVO_lmrv2::ORVO_QTAPP_EXIT_CODE_SUCCESS);
    }
    if (!s_imageSaved)
        m_pluginDataStructure.setExitCode(kExchangeExitCodeNoResult);
    // Only a run that still holds success after the saved check hands pixels back.
    if (photoshop && m_pluginDataStructure.exitCode() == ORVO_lmrv2::ORVO_QTAPP_EXIT_CODE_SUCCESS)
        handBackToPhotoshop();
    return m_pluginDataStructure.exitCode();
}

void CBaseApplication::handBackToPhotoshop()
{
    // Checks run in order: no result pixels, a failed copy into the host's buffer or a failed
    // record write all end with the failure exit code and no saved statistic.
    if (!m_resultPixelData || !PSHelper::copyToOutputBuffer(m_resultPixelData, m_pluginDataStructure)
        || !m_pluginDataStructure.serializeMap()) {
        m_pluginDataStructure.setExitCode(kExchangeExitCodeFailure);
        return;
    }
    if (m_statisticHandler)
        m_statisticHandler->sendImageSavedStatistics(QStringLiteral("Buffer"));
}

void CBaseApplication::deliverPendingStatistics()
{
    if (m_statisticHandler)
        m_statisticHandler->deliverPendingEvents();
}

CBaseMainWindow* CBaseApplication::ensureMainWindow()
{
    // Created once through the subclass factory and then reused, so later calls return the same
    // window.
    if (!m_mainWindow)
        m_mainWindow = createMainWindow();
    return m_mainWindow;
}

void CBaseApplication::showWarning(const QString& text)
{
    showWarning(g_appTitle, text);
}

void CBaseApplication::showWarning(const QString& title, const QString& text)
{
    // The log tells why a launch ended, also when nobody saw the box.
    LOG_DEBUG("Warning shown: " << text);
    ORVO_lmrv2::CMessageBox::warning(nullptr, title, text, QMessageBox::Ok);
}

QString CBaseApplication::multipleImagesRefusal()
{
    return tr("Sorry but this application doesn't support opening multiply images");
}

ApplicationMode CBaseApplication::getAppMode() const
{
    // A C string is thrown instead of returning Undefined; callers after setMode never reach this.
    if (m_mode == Undefined)
        throw "application mode must be defined at that point";
    return m_mode;
}

IMainWindowInterface* CBaseApplication::getMainWindow() const
{
    return m_mainWindow;
}

QString CBaseApplication::getHostApplicationName()
{
    switch (getAppMode()) {
    case Standalone: return QStringLiteral("Standalone");
    case Lightroom: return QStringLiteral("Lightroom");
    case Photoshop: {
        const QString host = m_pluginDataStructure.hostAppName();
        // An exchange record without a host name gives an empty name rather than a guess.
        if (host.isEmpty())
            return QString();
        // Any host name containing "element" in any letter case counts as Elements.
        return host.contains(QLatin1String("element"), Qt::CaseInsensitive) ? QStringLiteral("Elements")
                                                                            : QStringLiteral("Photoshop");
    }
    default: break;
    }
    // Aperture and Undefined reach this point and get an empty name after the assertion.
    ASSERT_X_RETURN_VALUE(false, "no host application name for this launch mode", QString());
}

ORVO_lmrv2::PluginDataStructure* CBaseApplication::getPluginDataStructure()
{
    return &m_pluginDataStructure;
}

void CBaseApplication::setRecordedFilterSettings(const QByteArray& settings)
{
    // Outside Photoshop mode the settings are dropped.
    if (getAppMode() == Photoshop)
        m_pluginDataStructure.setPluginData(settings.toBase64());
}

QByteArray CBaseApplication::recordedFilterSettings()
{
    if (getAppMode() != Photoshop)
        return QByteArray();
    const QByteArray data = m_pluginDataStructure.pluginData();
    // The record stores Base64; an empty value stays empty without decoding.
    return data.isEmpty() ? QByteArray() : QByteArray::fromBase64(data);
}

QString CBaseApplication::getCrashFlagName() const
{
    // Unlike getAppMode, an Undefined mode does not throw here; it asserts and returns an empty
    // name.
    switch (m_mode) {
    case Standalone: return ORVO_lmrv2::kStandaloneCrashFlag;
    case Photoshop: return ORVO_lmrv2::kPhotoshopCrashFlag;
    case Lightroom: return ORVO_lmrv2::kLightroomCrashFlag;
    case Aperture: return ORVO_lmrv2::kApertureCrashFlag;
    default: break;
    }
    ASSERT(false);
    return QString();
}

void CBaseApplication::setExitCodeFilePath(const QString& path)
{
    m_exitCodeFilePath = path;
    // The file named by the option is cleared at once; an empty option still clears the stored
    // path.
    removeStaleResultFile(path);
}

void CBaseApplication::handleApplicationOptions(const CommandLineOptions&)
{
}
