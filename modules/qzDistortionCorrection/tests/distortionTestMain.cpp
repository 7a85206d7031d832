/*
 * Runs the module and panel test objects through the engine test runner.
 */
#include "engineApplication.h"

QObject* newDistortionModuleTest();
QObject* newDistortionPanelTest();

int main(int argc, char** argv)
{
    return runEngineTests(argc, argv, {newDistortionModuleTest, newDistortionPanelTest});
}
