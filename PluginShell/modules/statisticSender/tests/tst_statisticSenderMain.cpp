// Runs the hardware description tests and the statistics sender tests.

#include <QGuiApplication>
#include <QtTest>

int runHardwareInfoTests(int argc, char** argv);
int runStatisticSenderTests(int argc, char** argv);

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QCoreApplication::setOrganizationName("Orvo Labs");
    QCoreApplication::setApplicationName("Orvo Lumaro 2");
    int failures = runHardwareInfoTests(argc, argv);
    failures += runStatisticSenderTests(argc, argv);
    return failures;
}
