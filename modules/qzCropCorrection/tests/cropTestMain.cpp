// The crop correction, tested over the real module host and process engine.

#include "engineApplication.h"

QObject* createCropFrameTests();
QObject* createCropModuleTests();
QObject* createCropItemsTests();

int main(int argc, char** argv)
{
    return runEngineTests(argc, argv, {createCropFrameTests, createCropModuleTests, createCropItemsTests});
}
