#include "baseApplication.h"

#include "crashWatcher.h"
#include "exitFiles.h"

#include "utilsDll/logging.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QDir>

bool CBaseApplication::s_imageSaved = false;

namespace {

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

void noteFileArgument(const QString& argument, QStringList& files)
{
    LOG_DEBUG("Unknown argument name: " << argument);
    files.append(argument);
}

} // namespace

CBaseApplication::CBaseApplication(int& argc, char** argv)
    : QApplication(argc, argv)
    , m_startDateTime(QDateTime::currentDateTime())
    , m_startTime(QTime::currentTime())
{
    setOrganizationName(ORVO_lmrv2::kOrganizationName);
    setApplicationName(ORVO_lmrv2::kProductName);
}

CBaseApplication::~CBaseApplication() = default;

QStringList CBaseApplication::getArguments() const
{
    return QCoreApplication::arguments();
}

// Only an argument that begins with "--" can name an option; any other one
// is a file argument (unless it is the value of the option before it). The
// value of "--name=value" is everything after the first "=".
bool CBaseApplication::parseCmdParams(CommandLineOptions& options, const QStringList& arguments, QStringList& files)
{
    QString pendingName;
    bool nameExpected = true;
    for (const QString& argument : arguments) {
        const bool isOption = argument.startsWith(QLatin1String("--"));
        if (!isOption && !nameExpected) {
            options.insert(pendingName, argument);
            nameExpected = true;
            continue;
        }
        nameExpected = true;
        if (!isOption) {
            noteFileArgument(argument, files);
            continue;
        }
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

    QStringList arguments = getArguments();
    for (int i = 0; i < arguments.size(); ++i)
        LOG_DEBUG("arg " << i + 1 << ": " << arguments.at(i));
    if (!arguments.isEmpty())
        arguments.removeFirst();

    CommandLineOptions options;
    QStringList files;
    parseCmdParams(options, arguments, files);
    handleApplicationOptions(options);

    // Known before "terminate-app" is honoured, so that request also leaves its exit code.
    setExitCodeFilePath(options.value(QStringLiteral("exit-code-file")));
    if (options.value(QStringLiteral("terminate-app")) == QLatin1String("true"))
        return AppInitTerminate;

    const QString pluginName = options.value(QStringLiteral("plugin-name"));
    QString modeName;
    if (pluginName == QLatin1String("lightroom")) {
        m_mode = Lightroom;
        modeName = ORVO_lmrv2::kLaunchModeLightroom;
    } else if (pluginName == QLatin1String("aperture")) {
        m_mode = Aperture;
        modeName = ORVO_lmrv2::kLaunchModeAperture;
    } else if (pluginName == QLatin1String("photoshop")) {
        m_mode = Photoshop;
        modeName = ORVO_lmrv2::kLaunchModePhotoshop;
    } else {
        m_mode = Standalone;
        modeName = ORVO_lmrv2::kLaunchModeStandalone;
        m_startedWithFiles = !files.isEmpty();
    }
    ORVO_lmrv2::setLastLaunchMode(modeName);
    if (crashWatchHolder) {
        crashWatchHolder->watch(getCrashFlagName());
        m_previousRunState = crashWatchHolder->previousRunState();
    }

    switch (m_mode) {
    case Lightroom:
    case Aperture:
        setResultXmlFilePath(options.value(QStringLiteral("app-result-xml-file-path")));
        if (files.isEmpty())
            files.append(QDir::toNativeSeparators(options.value(QStringLiteral("process-image"))));
        return initializeLightroom(options, files);
    case Photoshop:
        return initializePS(options);
    default:
        return initializeStandalone(files);
    }
}

int CBaseApplication::run()
{
    exec();
    return s_imageSaved ? 0 : 3;
}

ApplicationMode CBaseApplication::getAppMode() const
{
    if (m_mode == Undefined)
        throw "application mode must be defined at that point";
    return m_mode;
}

QString CBaseApplication::getCrashFlagName() const
{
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

void CBaseApplication::setResultXmlFilePath(const QString& path)
{
    m_resultXmlFilePath = path;
    removeStaleResultFile(path);
}

void CBaseApplication::setExitCodeFilePath(const QString& path)
{
    m_exitCodeFilePath = path;
    removeStaleResultFile(path);
}

void CBaseApplication::handleApplicationOptions(const CommandLineOptions&)
{
}

AppInitCode CBaseApplication::initializeStandalone(const QStringList&)
{
    LOG_ERROR("The standalone launch is not available in this build");
    return AppInitFailed;
}

AppInitCode CBaseApplication::initializePS(const CommandLineOptions&)
{
    LOG_ERROR("The Photoshop launch is not available in this build");
    return AppInitFailed;
}

AppInitCode CBaseApplication::initializeLightroom(const CommandLineOptions&, QStringList&)
{
    LOG_ERROR("The Lightroom launch is not available in this build");
    return AppInitFailed;
}
