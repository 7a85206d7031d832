/*
 * Runs the registered Qt test classes in one QApplication with a shared recording logger. Each
 * TestRegistration adds a factory to a static map. main runs the class named by the first
 * argument, or else every class in name order, and returns the total failure count.
 */
#include "testRegistry.h"
#include "recordingLogger.h"
#include "utilsDll/logging.h"

#include <QApplication>
#include <QMap>
#include <QtTest>

#include <memory>

namespace {

QMap<QString, std::function<QObject*()>>& registry()
{
    // A function-local static, so registrations made by static initializers in other files always
    // find the map constructed.
    static QMap<QString, std::function<QObject*()>> tests;
    return tests;
}

} // namespace

TestRegistration::TestRegistration(const char* name, std::function<QObject*()> create)
{
    registry().insert(QString::fromLatin1(name), std::move(create));
}

RecordingLogger& testLogger()
{
    static RecordingLogger logger;
    return logger;
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    initLogger(&testLogger(), "test");

    QStringList arguments = application.arguments();
    QStringList names = registry().keys();
    if (arguments.size() > 1 && registry().contains(arguments.at(1))) {
        names = QStringList(arguments.at(1));
        // The class name is removed so that QTest does not read it as one of its own options.
        arguments.removeAt(1);
    }
    int failures = 0;
    for (const QString& name : names) {
        std::unique_ptr<QObject> test(registry().value(name)());
        failures += QTest::qExec(test.get(), arguments);
    }
    return failures;
}
