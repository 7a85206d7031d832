/*
 * Starts the view test runner with the zoom controller, zoom widget and comparison zoom test
 * objects.
 */
#include "zoomTests.h"

int main(int argc, char** argv)
{
    return runViewTests(argc, argv, {zoomControllerTests(), zoomWidgetsTests(), comparisonZoomTests()});
}
