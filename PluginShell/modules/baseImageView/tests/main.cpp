/*
 * Runs each view test object in turn; "-class Name" runs just one.
 */
#include "viewTests.h"

int main(int argc, char** argv)
{
    return runViewTests(argc, argv, {sceneTests(), viewTests(), converterTests(), progressOverlayTests(), decorationsTests(),
                                      beforeAfterViewTests()});
}
