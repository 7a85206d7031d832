// The crash reporter inside the test process: which handlers it installs and
// puts back, the consent switch, the pending-crash record and the text the
// crash handlers format without the C library.

#include "crashReporter.h"
#include "crashRecord.h"
#include "crashWatcher.h"
#include "signalSafeText.h"

#include "utilsDll/settings.h"

#include <QDateTime>
#include <QFile>
#include <QtTest>

#include <climits>
#include <csignal>
#include <exception>
#include <thread>

using ORVO_lmrv2::CWinCrashReporter;

namespace {

// A do-nothing SA_SIGINFO action whose address the tests compare against, to see whether the
// reporter replaced or restored a signal's action.
void testAction(int, siginfo_t*, void*) {}
// A terminate handler other than the default, so that replacing and restoring it can be observed.
void testTerminate() { std::abort(); }

CWinCrashReporter& reporter()
{
    return SingleThreadSingleton<CWinCrashReporter>::instance();
}

// Reads the installed action without changing it. The pointer is taken from sa_sigaction or
// sa_handler depending on SA_SIGINFO, so both styles can be compared with testAction's address.
void* currentAction(int signal)
{
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return (action.sa_flags & SA_SIGINFO) ? reinterpret_cast<void*>(action.sa_sigaction)
                                          : reinterpret_cast<void*>(action.sa_handler);
}

void setTestAction(int signal)
{
    struct sigaction action {};
    action.sa_sigaction = &testAction;
    action.sa_flags = SA_SIGINFO;
    sigaction(signal, &action, nullptr);
}

// The signals whose actions the tests expect the reporter to replace on install and to restore on
// uninstall.
const int kHookedSignals[] = {SIGABRT, SIGINT, SIGTERM, SIGFPE, SIGILL, SIGSEGV, SIGBUS};

} // namespace

class TestCrashReporter : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts from empty settings, with no hooks installed and no flag name left over
    // from an earlier test.
    void init()
    {
        ORVO_lmrv2::CSettings().clear();
        reporter().uninstallHooks();
        reporter().setCrashFlagName(QString());
    }

    void cleanup() { reporter().uninstallHooks(); }

    void threadHooksAreRecordedOncePerThread()
    {
        // The call returns whether the current thread already had its hooks: false the first time
        // and true on the repeat, which adds no second record.
        QCOMPARE(reporter().installThreadHooks(), false);
        QCOMPARE(reporter().installThreadHooks(), true);
        QCOMPARE(reporter().threadRecordCount(), 1);
        bool workerHadThem = true;
        // A new thread has no hooks of its own yet, so it installs them and adds a second record.
        std::thread([&] { workerHadThem = reporter().installThreadHooks(); }).join();
        QCOMPARE(workerHadThem, false);
        QCOMPARE(reporter().threadRecordCount(), 2);
        QVERIFY(reporter().threadHooksInstalled());
    }

    void uninstallPutsBackWhatTheFirstInstallFound()
    {
        for (int signal : kHookedSignals)
            setTestAction(signal);
        // The handler that was in place before the test is kept so it can be put back at the end.
        const std::terminate_handler previousTerminate = std::set_terminate(&testTerminate);

        // The second process install, made after the thread install, must not take the reporter's
        // own handlers as the ones to restore.
        reporter().installProcessHooks();
        reporter().installThreadHooks();
        reporter().installProcessHooks();
        for (int signal : kHookedSignals)
            QVERIFY2(currentAction(signal) != reinterpret_cast<void*>(&testAction), strsignal(signal));
        QVERIFY(std::get_terminate() != &testTerminate);

        // Uninstalling restores the test actions and testTerminate that the first install found,
        // and it drops every thread record.
        reporter().uninstallHooks();
        for (int signal : kHookedSignals)
            QVERIFY2(currentAction(signal) == reinterpret_cast<void*>(&testAction), strsignal(signal));
        QVERIFY(std::get_terminate() == &testTerminate);
        QVERIFY(!reporter().processHooksInstalled());
        QCOMPARE(reporter().threadRecordCount(), 0);

        // Puts back the default actions and the earlier terminate handler, so later tests and the
        // end of the run see them.
        std::set_terminate(previousTerminate);
        for (int signal : kHookedSignals)
            std::signal(signal, SIG_DFL);
    }

    void uninstallWithNothingInstalledChangesNothing()
    {
        setTestAction(SIGTERM);
        // With nothing installed there is nothing saved to restore, so the existing action has to
        // stay.
        reporter().uninstallHooks();
        QVERIFY(currentAction(SIGTERM) == reinterpret_cast<void*>(&testAction));
        std::signal(SIGTERM, SIG_DFL);
    }

    void consentDecidesTheHooks()
    {
        // Without consent, enabling installs neither the process hooks nor the thread hooks.
        ORVO_lmrv2::setCrashReportSent(false);
        setCrashReportingEnabled(true, "appLRCrashFlag");
        QVERIFY(!reporter().processHooksInstalled());
        QVERIFY(!reporter().threadHooksInstalled());

        ORVO_lmrv2::setCrashReportSent(true);
        setCrashReportingEnabled(true, "appLRCrashFlag");
        QVERIFY(reporter().processHooksInstalled());
        QCOMPARE(reporter().threadRecordCount(), 1);
        QCOMPARE(reporter().crashFlagName(), QString("appLRCrashFlag"));

        // While installed, only the key changes.
        setCrashReportingEnabled(true, "appPSCrashFlag");
        QCOMPARE(reporter().crashFlagName(), QString("appPSCrashFlag"));
        QCOMPARE(reporter().threadRecordCount(), 1);

        // Disabling removes both kinds of hooks, whatever key is passed.
        setCrashReportingEnabled(false, "appPSCrashFlag");
        QVERIFY(!reporter().processHooksInstalled());
        QVERIFY(!reporter().threadHooksInstalled());
    }

    void pendingCrashesAreRecordedOnce()
    {
        // The counter for LR starts at 4. The LR record line raises it to 5, and Standalone, which
        // has no counter yet, goes to 1.
        ORVO_lmrv2::CSettings().setValue("crashCounter_LR", 4);
        QFile record(ORVO_lmrv2::pendingCrashRecordPath());
        QVERIFY(record.open(QIODevice::WriteOnly));
        record.write(ORVO_lmrv2::pendingCrashRecordLine("LR", "appLRCrashFlag"));
        // A line with an empty flag key still raises the counter but sets no flag, as the check on
        // appStandaloneCrashFlag shows.
        record.write(ORVO_lmrv2::pendingCrashRecordLine("Standalone", ""));
        record.close();

        // Two lines are recorded and the file is then deleted, so a second call finds nothing and
        // leaves every counter unchanged.
        QCOMPARE(ORVO_lmrv2::recordPendingCrashes(), 2);
        QCOMPARE(ORVO_lmrv2::getSettingsValue("appLRCrashFlag").toString(), QString("crashed"));
        QCOMPARE(ORVO_lmrv2::crashCounterForPlugin("LR"), 5);
        QCOMPARE(ORVO_lmrv2::crashCounterForPlugin("Standalone"), 1);
        QVERIFY(!ORVO_lmrv2::getSettingsValue("appStandaloneCrashFlag").isValid());
        QVERIFY(!record.exists());
        QCOMPARE(ORVO_lmrv2::recordPendingCrashes(), 0);
        QCOMPARE(ORVO_lmrv2::crashCounterForPlugin("LR"), 5);
    }

    void timestampsFollowTheCalendar_data()
    {
        // Each row is checked against QDateTime's own UTC formatting, including negative times and
        // the century leap-year rule.
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("epoch") << qint64(0);
        QTest::newRow("before the epoch") << qint64(-1);
        QTest::newRow("leap day 2000") << qint64(951825600);
        QTest::newRow("end of 2016, a leap year") << qint64(1483228799);
        QTest::newRow("no leap day in 2100") << qint64(4107542399);
        QTest::newRow("first of March 2100") << qint64(4107542400);
        QTest::newRow("year 1900") << qint64(-2208988800);
    }

    void timestampsFollowTheCalendar()
    {
        QFETCH(qint64, seconds);
        ORVO_lmrv2::SignalSafeText text;
        // The 7 is the milliseconds, which are printed padded to three digits as .007.
        text.utcTimestamp(static_cast<std::time_t>(seconds), 7);
        const QString expected =
            QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString("yyyy-MM-ddTHH:mm:ss") + ".007Z";
        QCOMPARE(QString::fromLatin1(text.c_str()), expected);
    }

    void numbersWithoutTheCLibrary()
    {
        ORVO_lmrv2::SignalSafeText text;
        // LLONG_MIN is the one value whose negation overflows. paddedDecimal pads to 4 digits, and
        // hex pads to 8 lower-case digits after 0x.
        text.decimal(LLONG_MIN).text(" ").decimal(0).text(" ").paddedDecimal(42, 4).text(" ").hex(0xBEEF, 8);
        QCOMPARE(QByteArray(text.c_str()), QByteArray("-9223372036854775808 0 0042 0x0000beef"));

        ORVO_lmrv2::SignalSafeText full;
        // Writing 2000 characters stops at the 1024-byte capacity, and the text stays terminated
        // at that length.
        for (int i = 0; i < 2000; ++i)
            full.text("x");
        QCOMPARE(full.size(), size_t(1024));
        QCOMPARE(qstrlen(full.c_str()), uint(1024));
    }
};

// A core application is enough for settings and signals; no display is needed.
QTEST_GUILESS_MAIN(TestCrashReporter)
#include "tst_crashReporter.moc"
