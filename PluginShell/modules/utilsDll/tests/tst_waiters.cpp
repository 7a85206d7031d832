// Waiting for the signal that ends an operation, with the event loop running.

#include "recordingLogger.h"
#include "utilsDll/logging.h"
#include "utilsDll/operationCompletionWaiter.h"

#include <QThread>
#include <QTimer>
#include <QtTest>

using ORVO_lmrv2::COperationCompletionWaiter;
using ORVO_lmrv2::COperationCompletionWaiterWithResult;

// Checks the completion waiters, whose startWaiting runs the event loop until the watched signal
// arrives or the sender is destroyed, using an Operation that emits its signals by hand. The
// variant with a result also records the bool the signal carries. A recording logger installed in
// initTestCase catches the assertion lines the waiters write, and slots clear it with takeLines
// before they check it.
class Operation : public QObject
{
    Q_OBJECT

signals:
    void finished();
    void fileSaveCompleated(bool success);
};

class TestWaiters : public QObject
{
    Q_OBJECT

    RecordingLogger m_logger;

private slots:
    void initTestCase() { QCOMPARE(ORVO_lmrv2::initLoggerForUtilsDll(&m_logger, "test"), &m_logger); }

    void signalBeforeWaitingReturnsAtOnce()
    {
        Operation operation;
        COperationCompletionWaiterWithResult waiter(&operation, SIGNAL(fileSaveCompleated(bool)));
        QVERIFY(!waiter.isOperationCompleted());
        // The signal comes before startWaiting; the waiter has already kept the result, so the
        // wait returns at once.
        emit operation.fileSaveCompleated(true);
        waiter.startWaiting();
        QVERIFY(waiter.isOperationCompleted());
        QVERIFY(waiter.isOperationSuccess());
    }

    void signalDuringTheWaitEndsIt_data()
    {
        QTest::addColumn<bool>("success");
        QTest::newRow("success") << true;
        QTest::newRow("failure") << false;
    }

    void signalDuringTheWaitEndsIt()
    {
        QFETCH(bool, success);
        m_logger.takeLines();
        Operation operation;
        COperationCompletionWaiterWithResult waiter(&operation, SIGNAL(fileSaveCompleated(bool)));
        // Other events of the thread go on while it waits.
        bool otherEventRan = false;
        // The outer event runs inside the wait and only then queues the emission, so the signal
        // arrives during the wait and after another event of the thread.
        QTimer::singleShot(0, [&] {
            otherEventRan = true;
            QTimer::singleShot(0, &operation, [&operation, success] { emit operation.fileSaveCompleated(success); });
        });
        waiter.startWaiting();
        QVERIFY(otherEventRan);
        QVERIFY(waiter.isOperationCompleted());
        QCOMPARE(waiter.isOperationSuccess(), success);
        QCOMPARE(m_logger.takeLines(), QStringList()); // the result came: nothing to assert
    }

    void signalWithoutArgumentsFromAnotherThread()
    {
        Operation operation;
        COperationCompletionWaiter waiter(&operation, SIGNAL(finished()));
        QThread worker;
        Operation* remote = new Operation();
        remote->moveToThread(&worker);
        // remote lives on the worker thread, so this connection is queued, and the emission
        // reaches operation through the main thread's loop during the wait.
        connect(remote, &Operation::finished, &operation, &Operation::finished);
        // Deletes remote in its own thread once the worker stops.
        connect(&worker, &QThread::finished, remote, &QObject::deleteLater);
        worker.start();
        QMetaObject::invokeMethod(remote, &Operation::finished, Qt::QueuedConnection);
        waiter.startWaiting();
        QVERIFY(waiter.isOperationCompleted());
        worker.quit();
        worker.wait();
    }

    void destroyedSenderEndsTheWaitWithoutSuccess()
    {
        m_logger.takeLines();
        auto* operation = new Operation();
        COperationCompletionWaiterWithResult waiter(operation, SIGNAL(fileSaveCompleated(bool)));
        // The sender is deleted from within the wait, which ends it with no result and no log
        // line.
        QTimer::singleShot(0, operation, &QObject::deleteLater);
        waiter.startWaiting();
        QVERIFY(!waiter.isOperationCompleted());
        QVERIFY(!waiter.isOperationSuccess());

        // Gone before the wait starts: no wait at all.
        auto* early = new Operation();
        COperationCompletionWaiter earlyWaiter(early, SIGNAL(finished()));
        delete early;
        earlyWaiter.startWaiting();
        QVERIFY(!earlyWaiter.isOperationCompleted());
        QCOMPARE(m_logger.takeLines(), QStringList());
    }

    void misuseIsLogged()
    {
        m_logger.takeLines();
        Operation operation;
        COperationCompletionWaiterWithResult waiter(&operation, SIGNAL(fileSaveCompleated(bool)));
        // Asking for success before completion is logged as an ASSERT line, and the null sender
        // below as an ASSERT_X_RETURN line.
        QVERIFY(!waiter.isOperationSuccess());
        COperationCompletionWaiter unconnected(nullptr, SIGNAL(finished()));
        const QStringList lines = m_logger.takeLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(0).startsWith("E ASSERT in PluginShell/modules/utilsDll/src/operationCompletionWaiter.cpp"));
        QVERIFY(lines.at(1).startsWith(
            "E ASSERT_X_RETURN in PluginShell/modules/utilsDll/src/operationCompletionWaiter.cpp"));
    }
};

QTEST_GUILESS_MAIN(TestWaiters)
#include "tst_waiters.moc"
