// The horizon correction's tests, over the real process engine.

#include "engineApplication.h"

QObject* createHorizonGeometryTests();
QObject* createHorizonModuleTests();
QObject* createHorizonEndToEndTests();

int main(int argc, char** argv)
{
    return runEngineTests(argc, argv, {createHorizonGeometryTests, createHorizonModuleTests, createHorizonEndToEndTests});
}
