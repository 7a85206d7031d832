/*
 * Runs the hand tool's test object through the shared view-test runner.
 */
#include "viewTestMain.h"

TestObjectFactory handToolTests();

int main(int argc, char** argv)
{
    return runViewTests(argc, argv, {handToolTests()});
}
