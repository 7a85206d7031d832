// Delayed, coalesced slot calls. Timers of one delay fire in the order they
// were started, so a sentinel call scheduled last shows that everything
// scheduled before it has had its chance to run.

#include "utilsDll/delayedCall.h"

#include <QThread>

#include <atomic>
#include <QtTest>

using ORVO_lmrv2::CDelayedCall;

namespace {

// Every test uses this delay, so a sentinel given the same delay fires after the calls scheduled
// before it.
const int kDelayMs = 20;

// Every test reaches the delayed calls only through this accessor.
CDelayedCall& delayedCalls()
{
    return MultiThreadSingleton<CDelayedCall>::instance();
}

} // namespace

// Counts the calls that reach each slot. The tests read the public fields directly.
class Receiver : public QObject
{
    Q_OBJECT

public:
    int refreshes = 0;
    int reloads = 0;
    int ticks = 0;
    int reschedules = 0;
    // It starts true, so a false value shows that the slot ran and saw itself as inactive.
    bool activeInsideSlot = true;
    QThread* calledOn = nullptr;

public slots:
    void refresh()
    {
        ++refreshes;
        calledOn = QThread::currentThread();
    }
    void reload() { ++reloads; }
    void tick() { ++ticks; }
    // It records whether its own call is still listed while it runs, then schedules itself again
    // on its first run only, so reschedules ends at 2.
    void rescheduleOnce()
    {
        activeInsideSlot = delayedCalls().isActive(this, "rescheduleOnce");
        if (++reschedules == 1)
            delayedCalls().invoke(kDelayMs, this, "rescheduleOnce", true);
    }
};

class Sentinel : public QObject
{
    Q_OBJECT

public:
    bool reached = false;

    // Schedules itself after everything scheduled so far and waits for it.
    bool waitBehindPendingCalls(int delayMs = kDelayMs)
    {
        // The wait allows up to 1000 rounds of 10 ms, about 10 seconds, of event processing, and
        // returns false if the sentinel is not reached in that time.
        reached = false;
        delayedCalls().invoke(delayMs, this, "reach", true);
        for (int round = 0; round < 1000 && !reached; ++round)
            QTest::qWait(10);
        return reached;
    }

public slots:
    void reach() { reached = true; }
};

// Notes the thread a call arrives on; read from another thread.
class ThreadRecorder : public QObject
{
    Q_OBJECT

public:
    // It is atomic because the worker thread writes it while the test thread reads it.
    std::atomic<QThread*> calledOn{nullptr};

public slots:
    void refresh() { calledOn = QThread::currentThread(); }
};

// Schedules from the thread it lives in and tells what that thread sees.
class WorkerSide : public QObject
{
    Q_OBJECT

public:
    ThreadRecorder* receiver = nullptr;

signals:
    void scheduled(bool activeHere);

public slots:
    void schedule()
    {
        // With a 200 ms delay the call is still pending when isActive is asked on this same
        // thread.
        delayedCalls().invoke(200, receiver, "refresh", true);
        emit scheduled(delayedCalls().isActive(receiver, "refresh"));
    }
};

class TestDelayedCall : public QObject
{
    Q_OBJECT

private slots:
    void burstBecomesOneCall()
    {
        Receiver receiver;
        // A writable array, so the test can change the text after scheduling.
        char slotName[] = "refresh";
        for (int i = 0; i < 3; ++i) {
            delayedCalls().invoke(kDelayMs, &receiver, slotName, true);
            // Events run between the three calls, yet the calls still end as a single refresh.
            QCoreApplication::processEvents();
        }
        slotName[0] = 'x'; // the caller's text may change: the name was copied
        QVERIFY(delayedCalls().isActive(&receiver, "refresh"));

        Sentinel sentinel;
        QVERIFY(sentinel.waitBehindPendingCalls());
        QCOMPARE(receiver.refreshes, 1);
        // The call runs on the thread that scheduled it.
        QCOMPARE(receiver.calledOn, QThread::currentThread());
        QVERIFY(!delayedCalls().isActive(&receiver, "refresh"));
    }

    void slotsOfOneReceiverAreIndependent()
    {
        Receiver receiver;
        delayedCalls().invoke(kDelayMs, &receiver, "refresh", true);
        delayedCalls().invoke(kDelayMs, &receiver, "reload", true);
        QVERIFY(delayedCalls().isActive(&receiver, "refresh"));
        QVERIFY(delayedCalls().isActive(&receiver, "reload"));

        delayedCalls().discard(&receiver, "refresh");
        QVERIFY(!delayedCalls().isActive(&receiver, "refresh"));
        QVERIFY(delayedCalls().isActive(&receiver, "reload"));

        Sentinel sentinel;
        QVERIFY(sentinel.waitBehindPendingCalls());
        QCOMPARE(receiver.refreshes, 0);
        QCOMPARE(receiver.reloads, 1);
    }

    void discardWithoutNameCancelsAll()
    {
        Receiver receiver;
        Receiver other;
        delayedCalls().invoke(kDelayMs, &receiver, "refresh", true);
        delayedCalls().invoke(kDelayMs, &receiver, "reload", true);
        delayedCalls().invoke(kDelayMs, &other, "reload", true);
        // A null name cancels every call of that receiver and leaves other receivers alone.
        delayedCalls().discard(&receiver, nullptr);
        QVERIFY(!delayedCalls().isActive(&receiver, "refresh"));
        QVERIFY(!delayedCalls().isActive(&receiver, "reload"));

        Sentinel sentinel;
        QVERIFY(sentinel.waitBehindPendingCalls());
        QCOMPARE(receiver.refreshes + receiver.reloads, 0);
        QCOMPARE(other.reloads, 1);
    }

    void nullArgumentsAreIgnored()
    {
        Receiver receiver;
        // With a null receiver or a null name nothing is scheduled, isActive answers false and
        // discard does nothing.
        delayedCalls().invoke(kDelayMs, nullptr, "refresh", true);
        delayedCalls().invoke(kDelayMs, &receiver, nullptr, true);
        QVERIFY(!delayedCalls().isActive(&receiver, nullptr));
        QVERIFY(!delayedCalls().isActive(nullptr, "refresh"));
        delayedCalls().discard(nullptr, nullptr);
        Sentinel sentinel;
        QVERIFY(sentinel.waitBehindPendingCalls());
        QCOMPARE(receiver.refreshes, 0);
    }

    void destroyedReceiversAreNotCalled()
    {
        auto* once = new Receiver();
        auto* repeating = new Receiver();
        delayedCalls().invoke(kDelayMs, once, "refresh", true);
        // The last argument true gives a single call and false gives a repeating one, as
        // repeatingCallRunsUntilDiscarded shows.
        delayedCalls().invoke(kDelayMs, repeating, "tick", false);
        delete once;
        delete repeating;
        Sentinel sentinel;
        QVERIFY(sentinel.waitBehindPendingCalls());
        // A second sentinel round gives the repeating timer another firing after the delete, and
        // neither deleted receiver may be called.
        QVERIFY(sentinel.waitBehindPendingCalls()); // the repeating one had a second chance
    }

    void repeatingCallRunsUntilDiscarded()
    {
        Receiver receiver;
        // A 5 ms repeating call. The loop waits, for up to about 10 seconds, for at least three
        // ticks.
        delayedCalls().invoke(5, &receiver, "tick", false);
        for (int round = 0; round < 1000 && receiver.ticks < 3; ++round)
            QTest::qWait(10);
        QVERIFY(receiver.ticks >= 3);
        QVERIFY(delayedCalls().isActive(&receiver, "tick"));

        delayedCalls().discard(&receiver, "tick");
        const int ticks = receiver.ticks;
        Sentinel sentinel;
        // The sentinel uses the same 5 ms delay, and no tick may arrive after discard.
        QVERIFY(sentinel.waitBehindPendingCalls(5));
        QCOMPARE(receiver.ticks, ticks);
    }

    void singleShotLeavesTheBooksBeforeItRuns()
    {
        Receiver receiver;
        // A single call leaves the list before its slot runs. So isActive is false inside the
        // slot, and the invoke made there schedules a new call instead of being merged.
        delayedCalls().invoke(kDelayMs, &receiver, "rescheduleOnce", true);
        Sentinel sentinel;
        QVERIFY(sentinel.waitBehindPendingCalls());
        QVERIFY(sentinel.waitBehindPendingCalls()); // behind the call it scheduled too
        QCOMPARE(receiver.reschedules, 2);
        QVERIFY(!receiver.activeInsideSlot);
    }

    void eachThreadHasItsOwnCalls()
    {
        QThread worker;
        ThreadRecorder receiver;
        WorkerSide side;
        side.receiver = &receiver;
        // Both objects live on the worker, and schedule is queued so that it runs there.
        receiver.moveToThread(&worker);
        side.moveToThread(&worker);
        worker.start();

        bool activeOnWorker = false;
        bool scheduled = false;
        connect(&side, &WorkerSide::scheduled, this, [&](bool active) {
            activeOnWorker = active;
            scheduled = true;
        });
        QMetaObject::invokeMethod(&side, &WorkerSide::schedule, Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(scheduled, 10000);
        QVERIFY(activeOnWorker);
        // The test thread sees nothing active for the receiver, because the call was scheduled on
        // the worker's thread.
        QVERIFY(!delayedCalls().isActive(&receiver, "refresh"));

        QTRY_COMPARE_WITH_TIMEOUT(receiver.calledOn.load(), &worker, 10000);
        // The thread is stopped and joined before the stack objects it uses are destroyed.
        worker.quit();
        worker.wait();
    }
};

QTEST_GUILESS_MAIN(TestDelayedCall)
#include "tst_delayedCall.moc"
