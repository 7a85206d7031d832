/*
 * Runs the loupe tests through the shared view test runner.
 */
#include "viewTestMain.h"

TestObjectFactory loupeTests();

int main(int argc, char** argv)
{
    return runViewTests(argc, argv, {loupeTests()});
}
