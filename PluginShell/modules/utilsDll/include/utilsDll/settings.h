#pragma once

#include "utilsDll/utilsDllExport.h"

#include <QSettings>
#include <QString>
#include <QVariant>

namespace ORVO_lmrv2 {

// The settings store of organisation "Orvo Labs", application "Orvo Lumaro 2".
// Every access opens its own short-lived object, so a value written through
// one is seen by the next read in any deliverable.
class UTILSDLL_EXPORT CSettings : public QSettings
{
public:
    explicit CSettings(QObject* parent = nullptr);
    CSettings(QSettings::Scope scope, QObject* parent = nullptr);
    CSettings(const QString& fileName, QSettings::Format format, QObject* parent = nullptr);
    ~CSettings() override;

    // Reads a key of the preferences file (INI); the default when the text is empty.
    static QString getStringFromPreferencesFile(const QString& key, const QString& defaultValue);
};

// What the installer recorded about the host programs that have the plug-in.
struct UTILSDLL_EXPORT SInstalledComponents
{
    QString lightroomVersions;
    bool cs3x32 = false;
    bool cs4x32 = false;
    bool cs4x64 = false;
    bool cs5x32 = false;
    bool cs5x64 = false;
    bool cs6x32 = false;
    bool cs6x64 = false;
    bool ccx32 = false;
    bool ccx64 = false;
    bool cc2014x32 = false;
    bool cc2014x64 = false;
    bool el9 = false;
    bool el10 = false;
    bool el11 = false;
    bool el12 = false;
};

UTILSDLL_EXPORT QVariant getSettingsValue(const QString& key, const QVariant& defaultValue = QVariant());
UTILSDLL_EXPORT void setSettingsValue(const QString& key, const QVariant& value);

UTILSDLL_EXPORT QString getLastLaunchMode();
UTILSDLL_EXPORT void setLastLaunchMode(const QString& modeName);

UTILSDLL_EXPORT int crashCounterForPlugin(const QString& modeName);
UTILSDLL_EXPORT void crashCounterReset(const QString& modeName);
UTILSDLL_EXPORT void incrementCrashCounter();
// Key of the crash counter of a launch mode: "crashCounter_" + name.
UTILSDLL_EXPORT QString crashCounterKey(const QString& modeName);

UTILSDLL_EXPORT bool isFirstLaunch();
UTILSDLL_EXPORT void setNotFirstLaunch();

UTILSDLL_EXPORT bool isCrashReportSent();
UTILSDLL_EXPORT void setCrashReportSent(bool sent);
UTILSDLL_EXPORT bool isStatisticSent();
UTILSDLL_EXPORT void setStatisticSent(bool sent);
UTILSDLL_EXPORT bool isLoggerEnabled();
UTILSDLL_EXPORT void setLoggerEnabled(bool enabled);
UTILSDLL_EXPORT QString getLogLevel();
UTILSDLL_EXPORT void setLogLevel(const QString& level);
// "loggerDebugOutput": Qt's debug output also goes to the standard error. Off
// unless set.
UTILSDLL_EXPORT bool isDebugOutputOnTerminal();

// A flag's stored text read as a flag: false for "0", "false", "no", "off"
// (any letter case), true for anything else, an absent value included.
UTILSDLL_EXPORT bool flagFromStoredText(const QString& stored);

UTILSDLL_EXPORT QString getUserID();
UTILSDLL_EXPORT void GetInstalledComponents(SInstalledComponents& components);

UTILSDLL_EXPORT QString getPreferencesFilePath();

} // namespace ORVO_lmrv2
