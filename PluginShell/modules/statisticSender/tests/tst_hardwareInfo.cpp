// The machine description: what the Linux files of a machine become, the
// report that goes to the log, and the collector's one collection per run.

#include "fakeMachine.h"

#include "statisticSender/hardwareCollector.h"
#include "statisticSender/linuxHardwareInfo.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Each slot builds its machine in a fresh temporary folder, so tests share no files. The collector
// tests share only the singleton, which reset() clears.
class TestHardwareInfo : public QObject
{
    Q_OBJECT

    const QList<QSize> m_threeScreens = {QSize(2560, 1440), QSize(1920, 1080), QSize(1280, 1024)};

private slots:
    void reportOfATypicalMachine()
    {
        QTemporaryDir folder;
        FakeMachine machine(folder.path());
        QVERIFY(machine.writeTypical());
        CLinuxHardwareInfo info(machine.root(), m_threeScreens);
        // Displays are filled only by collect(), so the list starts empty.
        QVERIFY(info.displayList().isEmpty());
        info.collect();

        const QStringList lines = hardwareReport(info).split('\n');
        QCOMPARE(lines.first(), QString("-----------Hardware Info begin--------------"));
        QCOMPARE(lines.last(), QString("-----------Hardware Info end--------------"));
        // Expected from writeTypical(): 2600000 kHz gives 2.6, 16777216 kB gives 16384 MiB and
        // 2097152 kB gives 2048. Only card0 counts, since card1 is disabled. Two displays are
        // expected from three screen sizes.
        const QStringList expected = {"SYS_Platform: Linux",
                                      "SYS_Version: Debian GNU/Linux 12 (bookworm)",
                                      "SYS_CPU_Model: Example CPU @ 2.60GHz",
                                      "SYS_CPU_Speed: 2.6",
                                      "SYS_Memory_Size: 16384",
                                      "SYS_Swap_Size: 2048",
                                      "SYS_OpenCL_Available: false",
                                      "Number of GPUs found: 1",
                                      "GPU #1:",
                                      "SYS_GPU_Model: amdgpu 1002:73BF",
                                      "SYS_GPU_OpenCL_Version: ",
                                      "SYS_GPU_Memory: 3072",
                                      "SYS_GPU_PerfRank: 0",
                                      "Number of displays found: 2",
                                      "Display #1:",
                                      "SYS_Display_Model: Display 1",
                                      "SYS_Display_Width: 2560",
                                      "SYS_Display_Height: 1440",
                                      "Display #2:",
                                      "SYS_Display_Model: Display 2",
                                      "SYS_Display_Width: 1920",
                                      "SYS_Display_Height: 1080"};
        int at = 0;
        for (const QString& line : expected) {
            const int found = lines.indexOf(line, at);
            QVERIFY2(found > 0, qPrintable("missing or out of order: " + line));
            at = found + 1;
        }
        // Exact counts rule out extra adapters or displays beyond those listed.
        QCOMPARE(lines.filter("GPU #").size(), 1);
        QCOMPARE(lines.filter("Display #").size(), 2);
        // The core count comes from the real machine, so only consistency with the report is
        // checked.
        QVERIFY(lines.contains(QString("SYS_CPU_Count: %1").arg(info.cpuCount())));
        QVERIFY(info.cpuCount() > 0);
    }

    void sparseMachines_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("screens");
        QTest::addColumn<QStringList>("lines");

        // With no files, every text reads empty, so values fall back to empty or zero.
        QTest::newRow("nothing readable")
            << QStringList() << 0
            << QStringList({"SYS_Version: ", "SYS_CPU_Speed: 0", "SYS_Memory_Size: 0", "Number of GPUs found: 0",
                            "Number of displays found: 0"});
        // No cpufreq file exists, so the clock comes from cpu MHz: 1800.4 rounds to 1800, reported
        // as 1.8.
        QTest::newRow("clock from cpuinfo")
            << QStringList({"proc/cpuinfo=model name : Slow one\ncpu MHz : 1800.4\n"}) << 1
            << QStringList({"SYS_CPU_Model: Slow one", "SYS_CPU_Speed: 1.8", "Number of displays found: 1"});
        // An enable file holding 0 skips the adapter even though its uevent exists.
        QTest::newRow("only disabled adapters")
            << QStringList({"sys/class/drm/card0/device/enable=0", "sys/class/drm/card0/device/uevent=DRIVER=x"}) << 1
            << QStringList({"Number of GPUs found: 0"});
        // No uevent leaves the model blank, so the card name is used; no VRAM file gives 0.
        QTest::newRow("adapter without details")
            << QStringList({"sys/class/drm/card3/device/enable=1"}) << 1
            << QStringList({"Number of GPUs found: 1", "SYS_GPU_Model: card3", "SYS_GPU_Memory: 0"});
    }

    void sparseMachines()
    {
        QFETCH(QStringList, files);
        QFETCH(int, screens);
        QFETCH(QStringList, lines);
        QTemporaryDir folder;
        FakeMachine machine(folder.path());
        for (const QString& file : files)
            QVERIFY(machine.write(file.section('=', 0, 0), file.section('=', 1).toUtf8()));
        // The screens column takes that many sizes from the fixed three.
        CLinuxHardwareInfo info(machine.root(), m_threeScreens.mid(0, screens));
        info.collect();
        const QStringList report = hardwareReport(info).split('\n');
        for (const QString& line : lines)
            QVERIFY2(report.contains(line), qPrintable(line + " not in\n" + report.join('\n')));
        // Every GPU header must be followed by a model line.
        QVERIFY(report.filter("GPU #").size() == report.filter("SYS_GPU_Model").size());
    }

    void collectorCollectsOncePerRun()
    {
        QTemporaryDir folder;
        FakeMachine machine(folder.path());
        QVERIFY(machine.writeTypical());
        // The singleton carries state from earlier tests, so reset() installs the fake description
        // and clears the record.
        HardwareCollector& collector = SingleThreadSingleton<HardwareCollector>::instance();
        collector.reset(QSharedPointer<CLinuxHardwareInfo>::create(machine.root(), m_threeScreens));
        QVERIFY(!collector.isReady());
        QCOMPARE(collector.hardwareInfo().cpuModel, QString());

        QSignalSpy finished(&collector, &HardwareCollector::finished);
        collector.start(false);
        // A second start while the worker runs must be ignored.
        collector.start(false);
        // Waits up to 30 s for the queued finished signal.
        QVERIFY(finished.wait(30000));
        QVERIFY(collector.isReady());
        const SHardwareInfo record = collector.hardwareInfo();
        QCOMPARE(record.platform, QString("Linux"));
        QCOMPARE(record.cpuModel, QString("Example CPU @ 2.60GHz"));
        QCOMPARE(record.cpuSpeed, 2.6f);
        QCOMPARE(record.memorySize, 16384);
        QCOMPARE(record.gpuList.size(), 1);
        QCOMPARE(record.gpuList.first().memory, 3072);
        QCOMPARE(record.displayList.size(), 2);
        QCOMPARE(record.displayList.at(1).model, QString("Display 2"));

        // Once a record is ready, neither path collects again.
        collector.start(false);
        collector.start(true);
        // Lets any stray queued signal arrive before counting.
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 1);
    }

    void synchronousCollection()
    {
        QTemporaryDir folder;
        FakeMachine machine(folder.path());
        QVERIFY(machine.writeTypical());
        HardwareCollector& collector = SingleThreadSingleton<HardwareCollector>::instance();
        // Only the first screen size is passed, so one display is expected.
        collector.reset(QSharedPointer<CLinuxHardwareInfo>::create(machine.root(), m_threeScreens.mid(0, 1)));
        QSignalSpy finished(&collector, &HardwareCollector::finished);
        collector.start(true);
        // The synchronous path emits finished before start() returns, so no wait is needed.
        QCOMPARE(finished.count(), 1);
        QVERIFY(collector.isReady());
        QCOMPARE(collector.hardwareInfo().displayList.size(), 1);
    }
};

int runHardwareInfoTests(int argc, char** argv)
{
    TestHardwareInfo test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hardwareInfo.moc"
