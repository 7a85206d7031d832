#pragma once

// Crash flags: each launch mode has a settings key that reads "started" while
// a run is going on, "finished" after a normal end and "crashed" after a
// crash, so the next run knows how the previous one ended.

#include <QString>

#include <memory>

class QSettings;

// Reads the key's current value into *previous (when given), then stores the
// new value and syncs the store. Does nothing without a store.
void exchangeCrashFlag(QSettings* settings, const QString& key, const QString& newValue, QString* previous);

// Turns the crash hooks on, with `crashFlagKey` as the key a crash marks,
// when `enable` is set and the user allows crash reports; off otherwise.
void setCrashReportingEnabled(bool enable, const QString& crashFlagKey);

// Marks its key "started" when built (and has a crash mark it "crashed") and
// "finished" when destroyed.
class CCrashWatcher
{
public:
    CCrashWatcher(const QString& key, QString* previous);
    virtual ~CCrashWatcher();

    const QString& key() const { return m_key; }

private:
    QString m_key;
};

// The application's watcher: for the standalone mode it also folds a crash
// recorded under the print-manager key into the previous-run state.
class CApplicationCrashWatcher : public CCrashWatcher
{
public:
    CApplicationCrashWatcher(const QString& key, QString* previous);
};

// Owned by main for the whole run; watches one key once the launch mode is
// known. Built first: it records the crashes the previous run left pending and
// turns the crash hooks on before anything else can fail.
class CCrashWatcherHolder
{
public:
    CCrashWatcherHolder();
    ~CCrashWatcherHolder();

    CCrashWatcherHolder(const CCrashWatcherHolder&) = delete;
    CCrashWatcherHolder& operator=(const CCrashWatcherHolder&) = delete;

    void watch(const QString& key);
    const QString& previousRunState() const { return m_previousRunState; }

private:
    std::unique_ptr<CCrashWatcher> m_watcher;
    QString m_previousRunState;
};
