/*
 * Reads and writes the product's stored settings. CSettings is a QSettings bound to the product's
 * organization and name, or to a given file; the free functions each open one for a single read or
 * write and drop it, so no store is held between calls. Flags are written as "1" or "0" text and
 * read leniently, crash counts are kept per launch mode under the mode last recorded, the user
 * identifier lives under its own organization and is cached for the process, and
 * installed-component flags come from the machine-wide scope.
 */
#include "utilsDll/settings.h"

#include "appDataDir.h"
#include "utilsDll/logging.h"
#include "utilsDll/sharedConstants.h"

#include <QMutex>
#include <QMutexLocker>
#include <QUuid>

namespace ORVO_lmrv2 {

namespace {

const char kLaunchedKey[] = "app_launched";
const char kLaunchModeKey[] = "app_launchMode";
const char kCrashCounterPrefix[] = "crashCounter_";
const char kLoggerEnabledKey[] = "loggerEnabled";
const char kLoggerLevelKey[] = "loggerLevel";
const char kLoggerDebugOutputKey[] = "loggerDebugOutput";
const char kCrashReportKey[] = "OrvoSentCrashReport";
const char kStatisticKey[] = "OrvoSendStat";
const char kUserIdKey[] = "UserID";
const char kUserIdOrganization[] = "OrvoLabs";
const char kLightroomVersionsKey[] = "ORVOLRINSTALLEDVERLIST";
const char kPreferencesFileName[] = "preferences.ini";

bool readFlag(const char* key)
{
    // A flag that was never written reads as true.
    return flagFromStoredText(getSettingsValue(key, QStringLiteral("1")).toString());
}

void writeFlag(const char* key, bool value)
{
    setSettingsValue(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Only the exact text "1" counts as set, checked under the first key and then, when given, under
// the second.
bool machineFlag(const QSettings& machine, const char* key, const char* alternativeKey = nullptr)
{
    if (machine.value(key).toString() == QLatin1String("1"))
        return true;
    return alternativeKey && machine.value(alternativeKey).toString() == QLatin1String("1");
}

} // namespace

// Native format, user scope: the per-user store of this product.
CSettings::CSettings(QObject* parent)
    : QSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganizationName, kProductName, parent)
{
}

// Same store in the chosen scope; SystemScope reads the machine-wide settings.
CSettings::CSettings(QSettings::Scope scope, QObject* parent)
    : QSettings(QSettings::NativeFormat, scope, kOrganizationName, kProductName, parent)
{
}

CSettings::CSettings(const QString& fileName, QSettings::Format format, QObject* parent)
    : QSettings(fileName, format, parent)
{
}

CSettings::~CSettings() = default;

// Opens the INI preferences file for each read; a stored empty text falls back to the default just
// as a missing key does.
QString CSettings::getStringFromPreferencesFile(const QString& key, const QString& defaultValue)
{
    CSettings preferences(getPreferencesFilePath(), QSettings::IniFormat);
    const QString text = preferences.value(key, defaultValue).toString();
    return text.isEmpty() ? defaultValue : text;
}

QVariant getSettingsValue(const QString& key, const QVariant& defaultValue)
{
    CSettings settings;
    return settings.value(key, defaultValue);
}

void setSettingsValue(const QString& key, const QVariant& value)
{
    CSettings settings;
    settings.setValue(key, value);
}

QString getLastLaunchMode()
{
    return getSettingsValue(kLaunchModeKey).toString();
}

void setLastLaunchMode(const QString& modeName)
{
    setSettingsValue(kLaunchModeKey, modeName);
}

// E.g. mode "editor" gives the key "crashCounter_editor", so each mode counts its own crashes.
QString crashCounterKey(const QString& modeName)
{
    return QLatin1String(kCrashCounterPrefix) + modeName;
}

int crashCounterForPlugin(const QString& modeName)
{
    return getSettingsValue(crashCounterKey(modeName), 0).toInt();
}

void crashCounterReset(const QString& modeName)
{
    CSettings settings;
    settings.remove(crashCounterKey(modeName));
}

// Counts against the mode stored by setLastLaunchMode, so that must have run for the mode in
// question; the read and the write use the same store object.
void incrementCrashCounter()
{
    const QString key = crashCounterKey(getLastLaunchMode());
    CSettings settings;
    settings.setValue(key, settings.value(key, 0).toInt() + 1);
}

bool isFirstLaunch()
{
    // A key never written gives an invalid QVariant, which isNull; setNotFirstLaunch writes 1 so
    // later runs read false.
    return getSettingsValue(kLaunchedKey).isNull();
}

void setNotFirstLaunch()
{
    setSettingsValue(kLaunchedKey, 1);
}

// Only 0, false, no and off, in any case and with surrounding spaces, read as false: " Off " is
// false, while "2" or "yes" read as true.
bool flagFromStoredText(const QString& stored)
{
    const QString text = stored.trimmed().toLower();
    return !(text == QLatin1String("0") || text == QLatin1String("false") || text == QLatin1String("no")
             || text == QLatin1String("off"));
}

bool isCrashReportSent() { return readFlag(kCrashReportKey); }
void setCrashReportSent(bool sent) { writeFlag(kCrashReportKey, sent); }
bool isStatisticSent() { return readFlag(kStatisticKey); }
void setStatisticSent(bool sent) { writeFlag(kStatisticKey, sent); }
bool isLoggerEnabled() { return readFlag(kLoggerEnabledKey); }
void setLoggerEnabled(bool enabled) { writeFlag(kLoggerEnabledKey, enabled); }

QString getLogLevel()
{
    const QString level = getSettingsValue(kLoggerLevelKey, QStringLiteral("D")).toString();
    // A stored empty level falls back to "D" just as a missing one does.
    return level.isEmpty() ? QStringLiteral("D") : level;
}

void setLogLevel(const QString& level)
{
    setSettingsValue(kLoggerLevelKey, level);
}

bool isDebugOutputOnTerminal()
{
    // Unlike readFlag, a missing value reads as off here.
    return flagFromStoredText(getSettingsValue(kLoggerDebugOutputKey, QStringLiteral("0")).toString());
}

// The mutex guards the static cache, so concurrent first calls create and store a single
// identifier between them.
QString getUserID()
{
    static QMutex mutex;
    static QString cached;
    QMutexLocker lock(&mutex);
    if (!cached.isEmpty())
        return cached;

    QSettings store(QSettings::NativeFormat, QSettings::UserScope, kUserIdOrganization);
    cached = store.value(kUserIdKey).toString();
    if (!cached.isEmpty())
        return cached;

    // The UUID text without braces, 36 characters in the 8-4-4-4-12 grouping.
    cached = QUuid::createUuid().toString().remove('{').remove('}');
    store.setValue(kUserIdKey, cached);
    store.sync();
    // A failed write is only logged: the new identifier is still cached and returned for this
    // process, though a later run makes another.
    if (store.status() != QSettings::NoError)
        LOG_ERROR("The user identifier could not be stored in " << store.fileName());
    return cached;
}

// Reads the machine-wide store; each flag field is true only when one of its keys holds "1".
void GetInstalledComponents(SInstalledComponents& components)
{
    const CSettings machine(QSettings::SystemScope);
    components.lightroomVersions = machine.value(kLightroomVersionsKey).toString();
    components.cs3x32 = machineFlag(machine, "ORVOCS332INSTALLED", "ORVOCS332FOR64INSTALLED");
    components.cs4x32 = machineFlag(machine, "ORVOCS432INSTALLED", "ORVOCS432FOR64INSTALLED");
    components.cs4x64 = machineFlag(machine, "ORVOCS464INSTALLED");
    components.cs5x32 = machineFlag(machine, "ORVOCS532INSTALLED", "ORVOCS532FOR64INSTALLED");
    components.cs5x64 = machineFlag(machine, "ORVOCS564INSTALLED");
    components.cs6x32 = machineFlag(machine, "ORVOCS632INSTALLED", "ORVOCS632FOR64INSTALLED");
    components.cs6x64 = machineFlag(machine, "ORVOCS664INSTALLED");
    components.ccx32 = machineFlag(machine, "ORVOCC32INSTALLED", "ORVOCC32FOR64INSTALLED");
    components.ccx64 = machineFlag(machine, "ORVOCC64INSTALLED");
    components.cc2014x32 = machineFlag(machine, "ORVOCC201432INSTALLED", "ORVOCC201432FOR64INSTALLED");
    components.cc2014x64 = machineFlag(machine, "ORVOCC201464INSTALLED");
    components.el9 = machineFlag(machine, "ORVOEL932INSTALLED", "ORVOEL932FOR64INSTALLED");
    components.el10 = machineFlag(machine, "ORVOEL1032INSTALLED", "ORVOEL1032FOR64INSTALLED");
    components.el11 = machineFlag(machine, "ORVOEL1132INSTALLED", "ORVOEL1132FOR64INSTALLED");
    components.el12 = machineFlag(machine, "ORVOEL1232INSTALLED", "ORVOEL1232FOR64INSTALLED");
}

QString getPreferencesFilePath()
{
    const QString folder = getAppDataDir();
    // The file name is appended without a separator, so the folder path from getAppDataDir must
    // end with one; no folder gives an empty path.
    return folder.isEmpty() ? QString() : folder + kPreferencesFileName;
}

} // namespace ORVO_lmrv2
