// The singleton templates: one object for the whole process, whichever
// binary or thread asks first.

#include "helpers/singletonProbe.h"

#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class Counted
{
public:
    static std::atomic<int> constructions;

private:
    friend class SingleThreadSingleton<Counted>;
    Counted() { ++constructions; }
};

std::atomic<int> Counted::constructions{0};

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
};

QTEST_GUILESS_MAIN(TestSingleton)
#include "tst_singleton.moc"
