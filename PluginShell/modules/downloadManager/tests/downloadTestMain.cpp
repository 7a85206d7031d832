/*
 * Runs both download test objects in turn under one QCoreApplication, deleting each after its run,
 * and exits with the sum of their failure counts.
 */
#include <QCoreApplication>
#include <QtTest>

#include <memory>

QObject* newDownloadManagerTest();
QObject* newDownloadsFromServerTest();

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int failures = 0;
    for (auto factory : {newDownloadManagerTest, newDownloadsFromServerTest}) {
        const std::unique_ptr<QObject> tests(factory());
        failures += QTest::qExec(tests.get(), argc, argv);
    }
    return failures;
}
