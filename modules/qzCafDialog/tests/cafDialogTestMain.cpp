/*
 * Runs the three test objects in turn under one application and adds up each qExec failure count
 * into the exit code, so zero means every suite passed.
 */
#include "launchModeApplication.h"

#include <QtTest>

#include <memory>

QObject* newCafDialogTest();
QObject* newExifFileDialogTest();
QObject* newCafDownloadsTest();

int main(int argc, char** argv)
{
    LaunchModeApplication application(argc, argv);
    int failures = 0;
    for (auto factory : {newCafDialogTest, newExifFileDialogTest, newCafDownloadsTest}) {
        const std::unique_ptr<QObject> tests(factory());
        failures += QTest::qExec(tests.get(), argc, argv);
    }
    return failures;
}
