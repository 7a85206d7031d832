/*
 * Keeps a crash flag for each launch mode in the settings and switches the crash reporter's hooks
 * on or off. A watcher writes the started value under its key and enables reporting when it is
 * built, and it writes finished when it is destroyed. A flag still at started at the next launch
 * therefore means that run never reached its end. The holder first records crashes left pending by
 * an earlier run and enables reporting with an empty key. It then accepts one watch call, whose
 * watcher also hands back the flag's previous value.
 */
#include "crashWatcher.h"

#include "crashRecord.h"
#include "crashReporter.h"

#include "utilsDll/debugOutput.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QDebug>

namespace {

QString printManagerKey()
{
    return QLatin1String(ORVO_lmrv2::kStandaloneCrashFlag) + QLatin1String("PrintManager");
}

} // namespace

void setCrashReportingEnabled(bool enable, const QString& crashFlagKey)
{
    auto& reporter = SingleThreadSingleton<ORVO_lmrv2::CWinCrashReporter>::instance();
    // Hooks go in only when consent is stored. Otherwise, and whenever enable is false, the hooks
    // are removed, so a withdrawn consent also undoes an earlier install.
    if (enable && ORVO_lmrv2::isCrashReportSent()) {
        reporter.setCrashFlagName(crashFlagKey);
        reporter.installProcessHooks();
        reporter.installThreadHooks();
    } else {
        reporter.uninstallHooks();
    }
}

void exchangeCrashFlag(QSettings* settings, const QString& key, const QString& newValue, QString* previous)
{
    if (!settings)
        return;
    if (previous) {
        *previous = settings->value(key).toString();
        qCDebug(ORVO_lmrv2::developerOutput) << "crash flag" << key << "was" << *previous << "now" << newValue;
    }
    // Syncing at once puts the value in storage before any crash that follows can lose it.
    settings->setValue(key, newValue);
    settings->sync();
}

CCrashWatcher::CCrashWatcher(const QString& key, QString* previous)
    : m_key(key)
{
    ORVO_lmrv2::CSettings settings;
    exchangeCrashFlag(&settings, key, QLatin1String(ORVO_lmrv2::kCrashFlagStarted), previous);
    setCrashReportingEnabled(true, key);
}

CCrashWatcher::~CCrashWatcher()
{
    ORVO_lmrv2::CSettings settings;
    exchangeCrashFlag(&settings, m_key, QLatin1String(ORVO_lmrv2::kCrashFlagFinished), nullptr);
}

CApplicationCrashWatcher::CApplicationCrashWatcher(const QString& key, QString* previous)
    : CCrashWatcher(key, previous)
{
    // Only the standalone key also looks at the PrintManager flag. When that flag was left at
    // crashed, it is reset to finished and reported as the previous state, in place of what the
    // base constructor stored.
    if (key != QLatin1String(ORVO_lmrv2::kStandaloneCrashFlag))
        return;
    ORVO_lmrv2::CSettings settings;
    // Rereads the storage so that values written by another process are seen.
    settings.sync();
    if (settings.value(printManagerKey()).toString() != QLatin1String(ORVO_lmrv2::kCrashFlagCrashed))
        return;
    settings.setValue(printManagerKey(), QLatin1String(ORVO_lmrv2::kCrashFlagFinished));
    settings.sync();
    if (previous)
        *previous = QLatin1String(ORVO_lmrv2::kCrashFlagCrashed);
}

CCrashWatcherHolder::CCrashWatcherHolder()
{
    ORVO_lmrv2::recordPendingCrashes();
    // No key is known yet, so a crash before watch() is reported without a flag name.
    setCrashReportingEnabled(true, QString());
}

CCrashWatcherHolder::~CCrashWatcherHolder() = default;

void CCrashWatcherHolder::watch(const QString& key)
{
    // Only one watch is allowed per holder: a second call asserts and keeps the first watcher and
    // its key.
    if (m_watcher) {
        ASSERT_X(false, "a crash flag is already watched");
        return;
    }
    m_watcher = std::make_unique<CApplicationCrashWatcher>(key, &m_previousRunState);
}
