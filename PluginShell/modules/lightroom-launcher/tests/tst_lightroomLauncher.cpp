// The launcher as Lightroom starts it: a copy in a folder of its own, beside a
// stand-in program that records the arguments it is started with. This test
// process adopts orphaned processes, so a program the launcher started
// without waiting becomes its child and can be seen.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

class TestLightroomLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
        QVERIFY(m_folder.isValid());
        QVERIFY(QFile::copy(LMRV_LAUNCHER, launcherPath()));
        QVERIFY(QFile::link(LMRV_RECORDER, m_folder.filePath("lmrv2")));
    }

    void startsTheProgramWithoutWaiting_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("expectedArguments");
        QTest::newRow("one file with a blank")
            << QStringList{"/p/a b.jpg"} << "--plugin-name|lightroom|--process-image|/p/a b.jpg";
        QTest::newRow("two files") << QStringList{"/p/a.jpg", "/p/b.tif"}
                                   << "--plugin-name|lightroom|/p/a.jpg|/p/b.tif";
    }

    void startsTheProgramWithoutWaiting()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, expectedArguments);
        const QString output = m_folder.filePath("arguments");
        QFile::remove(output);
        QVERIFY(mkfifo(QFile::encodeName(output).constData(), 0600) == 0);

        QProcess launcher;
        launcher.setProcessEnvironment(recorderEnvironment(output));
        launcher.start(launcherPath(), files);
        // The program waits for a reader of its pipe, which comes only after
        // the launcher has ended: a launcher that waited would never end.
        QVERIFY(launcher.waitForFinished(-1));
        QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
        QCOMPARE(launcher.exitCode(), 0);

        QFile recorded(output);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(recorded.readAll()).trimmed(), expectedArguments);
        int status = -1;
        QVERIFY(waitpid(-1, &status, 0) > 0);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    void withoutFilesNothingStarts()
    {
        QProcess launcher;
        launcher.setProcessEnvironment(recorderEnvironment(m_folder.filePath("unused")));
        launcher.start(launcherPath(), QStringList());
        QVERIFY(launcher.waitForFinished(-1));
        QCOMPARE(launcher.exitCode(), 255);
        QVERIFY(launcher.readAllStandardError().contains("There's no files to open by Lumaro Lightroom Launcher"));
        // No program was left behind to be adopted.
        QCOMPARE(waitpid(-1, nullptr, WNOHANG), -1);
        QCOMPARE(errno, ECHILD);
    }

private:
    QString launcherPath() const { return m_folder.filePath("LightroomLauncher"); }

    static QProcessEnvironment recorderEnvironment(const QString& output)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LMRV_RECORDER_OUTPUT", output);
        return environment;
    }

    QTemporaryDir m_folder;
};

QTEST_MAIN(TestLightroomLauncher)
#include "tst_lightroomLauncher.moc"
