// Crash flags written through the real settings store.

#include "crashWatcher.h"
#include "recordingLogger.h"

#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QtTest>

using ORVO_lmrv2::CSettings;

class TestCrashWatcher : public QObject
{
    Q_OBJECT

    static QString flag(const QString& key) { return CSettings().value(key).toString(); }

private slots:
    // Wiped before every case, so a flag written by one case is never read as a previous run's
    // state by the next.
    void init() { CSettings().clear(); }

    void holderMarksStartedThenFinished()
    {
        // Stands for a run that never reached "finished"; the holder must report it unchanged as
        // the previous state before it overwrites the flag.
        CSettings().setValue("appLRCrashFlag", "crashed");
        {
            CCrashWatcherHolder holder;
            QCOMPARE(flag("appLRCrashFlag"), QString("crashed")); // nothing watched yet
            // Only this call reads and replaces the flag: the holder's construction alone left it
            // as it was.
            holder.watch("appLRCrashFlag");
            QCOMPARE(holder.previousRunState(), QString("crashed"));
            QCOMPARE(flag("appLRCrashFlag"), QString("started"));
        }
        // Leaving the block destroys the holder, and that is when the watched flag turns to
        // "finished".
        QCOMPARE(flag("appLRCrashFlag"), QString("finished"));
    }

    void aFreshModeHasNoPreviousState()
    {
        CCrashWatcherHolder holder;
        holder.watch("appPSCrashFlag");
        QCOMPARE(holder.previousRunState(), QString());
    }

    void printManagerCrashFoldsIntoStandalone()
    {
        CSettings().setValue("appStandaloneCrashFlag", "finished");
        // The print manager's own flag wins over the standalone flag's "finished": it makes the
        // previous state "crashed" and is itself reset to "finished".
        CSettings().setValue("appStandaloneCrashFlagPrintManager", "crashed");
        CCrashWatcherHolder holder;
        holder.watch("appStandaloneCrashFlag");
        QCOMPARE(holder.previousRunState(), QString("crashed"));
        QCOMPARE(flag("appStandaloneCrashFlagPrintManager"), QString("finished"));
    }

    void printManagerKeyBelongsToStandaloneOnly()
    {
        CSettings().setValue("appStandaloneCrashFlagPrintManager", "crashed");
        CCrashWatcherHolder holder;
        // The print manager key is only consulted when watching the standalone flag, so here it
        // stays "crashed".
        holder.watch("appLRCrashFlag");
        QCOMPARE(holder.previousRunState(), QString());
        QCOMPARE(flag("appStandaloneCrashFlagPrintManager"), QString("crashed"));
    }

    void secondWatchKeepsTheFirstAndAsserts()
    {
        RecordingLogger logger;
        // The logger collects every line, so the assertion raised by the refused second watch can
        // be counted.
        initLogger(&logger, "test");
        {
            CCrashWatcherHolder holder;
            holder.watch("appLRCrashFlag");
            holder.watch("appPSCrashFlag");
            QCOMPARE(flag("appPSCrashFlag"), QString());
            // The crash reporter's trace scopes aside.
            const QStringList lines = logger.takeLines().filter(QRegularExpression("^E "));
            // Exactly one error line: the ASSERT_X raised when a holder already watching a key is
            // asked to watch another.
            QCOMPARE(lines.size(), 1);
            QVERIFY(lines.at(0).startsWith("E ASSERT_X in PluginShell/modules/crashReporter/src/crashWatcher.cpp "));
        }
        QCOMPARE(flag("appLRCrashFlag"), QString("finished"));
        QCOMPARE(flag("appPSCrashFlag"), QString());
    }

    void exchangeWithoutStoreDoesNothing()
    {
        QString previous = "untouched";
        // With no store the exchange must not write the out-parameter at all.
        exchangeCrashFlag(nullptr, "key", "value", &previous);
        QCOMPARE(previous, QString("untouched"));
    }
};

QTEST_GUILESS_MAIN(TestCrashWatcher)
#include "tst_crashWatcher.moc"
