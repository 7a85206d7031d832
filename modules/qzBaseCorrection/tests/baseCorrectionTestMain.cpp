// The base classes of the corrections, tested over the real module host and
// process engine.

#include "engineApplication.h"

QObject* createBaseCorrectionModuleTests();
QObject* createBaseCorrectionPanelsTests();
QObject* createBaseCorrectionSettingsTests();
QObject* createInfoWidgetTests();
QObject* createOnImageGeometryTests();
QObject* createSceneHandlesTests();

int main(int argc, char** argv)
{
    return runEngineTests(argc, argv,
                          {createBaseCorrectionModuleTests, createBaseCorrectionPanelsTests, createBaseCorrectionSettingsTests, createInfoWidgetTests,
                                            createOnImageGeometryTests, createSceneHandlesTests});
}
