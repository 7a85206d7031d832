// The singleton templates: one object for the whole process, whichever
// binary or thread asks first.

#include "helpers/singletonProbe.h"

#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Checks the singleton templates with counted and probed types. The single-thread and multi-thread
// templates must hand out one object, including to code in the helper library, and the
// multi-thread one must build it once when its first calls race. The releasable template destroys
// its object on release or when the application quits, and builds a new one on the next call.
class Counted
{
public:
    // Atomic because the constructor may run on any of the racing threads.
    static std::atomic<int> constructions;

private:
    // Only the single-thread template is a friend, and the concurrent slot expects the
    // multi-thread template to return that same object.
    friend class SingleThreadSingleton<Counted>;
    Counted() { ++constructions; }
};

std::atomic<int> Counted::constructions{0};

class Released : public QObject
{
public:
    static int alive;

private:
    friend class ReleasableSingleton<Released>;
    Released() { ++alive; }
    ~Released() override { --alive; }
};

int Released::alive = 0;

} // namespace

class TestSingleton : public QObject
{
    Q_OBJECT

private slots:
    void oneObjectAcrossBinaries()
    {
        SharedHeld* inProgram = &SingleThreadSingleton<SharedHeld>::instance();
        QCOMPARE(singleThreadHeldInLibrary(), inProgram);
        QCOMPARE(multiThreadHeldInLibrary(), inProgram);
        QCOMPARE(&MultiThreadSingleton<SharedHeld>::instance(), inProgram);

        inProgram->value = 42;
        QCOMPARE(multiThreadHeldInLibrary()->value, 42);
    }

    void concurrentFirstCallsBuildOneObject()
    {
        const int threads = 8;
        std::atomic<bool> go{false};
        std::vector<Counted*> seen(threads, nullptr);
        std::vector<std::thread> workers;
        for (int i = 0; i < threads; ++i) {
            workers.emplace_back([&, i] {
                // Every thread spins until go is set, so their first calls overlap as closely as
                // possible.
                while (!go.load())
                    std::this_thread::yield();
                seen[i] = &MultiThreadSingleton<Counted>::instance();
            });
        }
        go = true;
        for (std::thread& worker : workers)
            worker.join();

        QCOMPARE(Counted::constructions.load(), 1);
        for (Counted* object : seen)
            QCOMPARE(object, &SingleThreadSingleton<Counted>::instance());
    }

    void aReleasedObjectIsBuiltAfreshOnTheNextCall()
    {
        QPointer<Released> first = ReleasableSingleton<Released>::instance();
        QCOMPARE(ReleasableSingleton<Released>::instance(), first.data());
        QCOMPARE(Released::alive, 1);

        ReleasableSingleton<Released>::release();
        QVERIFY(first.isNull());
        QVERIFY(!ReleasableSingleton<Released>::exists());
        QCOMPARE(Released::alive, 0);
        // A second release, with nothing held, does nothing.
        ReleasableSingleton<Released>::release();
        QCOMPARE(Released::alive, 0);

        QVERIFY(ReleasableSingleton<Released>::instance());
        QCOMPARE(Released::alive, 1);
        // Released again so that the quit slot, which runs next, starts without an object.
        ReleasableSingleton<Released>::release();
    }

    void theObjectIsReleasedWhenTheApplicationQuits()
    {
        QPointer<Released> object = ReleasableSingleton<Released>::instance();
        // The quit is queued, so it runs as soon as exec starts its loop, and exec then returns.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        QVERIFY(object.isNull());
        QVERIFY(!ReleasableSingleton<Released>::exists());
        QCOMPARE(Released::alive, 0);
    }
};

QTEST_GUILESS_MAIN(TestSingleton)
#include "tst_singleton.moc"
