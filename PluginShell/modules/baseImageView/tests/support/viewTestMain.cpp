/*
 * Takes a "-class Name" pair off the arguments, then starts the engine session and the
 * application. It runs each matching test object and adds up the QtTest failure counts.
 */
#include "viewTestMain.h"

#include <QByteArray>

int runViewTests(int argc, char** argv, const std::vector<TestObjectFactory>& factories)
{
    QByteArray onlyClass;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (QByteArray(argv[i]) == "-class" && i + 1 < argc) {
            onlyClass = argv[++i];
            continue;
        }
        arguments.push_back(argv[i]);
    }
    int count = int(arguments.size());
    // A null entry ends the array as argv does; count leaves it out.
    arguments.push_back(nullptr);

    EngineSession session;
    if (!session.started)
        return 1;
    ViewTestApplication application(count, arguments.data());
    int failures = 0;
    bool ran = false;
    for (const TestObjectFactory& factory : factories) {
        const std::unique_ptr<QObject> test = factory();
        if (!onlyClass.isEmpty() && onlyClass != test->metaObject()->className())
            continue;
        ran = true;
        failures += QTest::qExec(test.get(), count, arguments.data());
    }
    // Returns 1 when no object ran, so a misspelt class name fails.
    return ran ? failures : 1;
}
