// The perspective correction's tests, over the real process engine.

#include "engineApplication.h"

QObject* createPerspectiveModuleTests();
QObject* createPerspectivePanelsTests();
QObject* createPerspectiveEndToEndTests();

int main(int argc, char** argv)
{
    return runEngineTests(argc, argv,
                          {createPerspectiveModuleTests, createPerspectivePanelsTests, createPerspectiveEndToEndTests});
}
