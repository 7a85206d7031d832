/*
 * Declares factories handing the zoom test classes to the shared test runner.
 */
#pragma once

#include "viewTestMain.h"

TestObjectFactory zoomControllerTests();
TestObjectFactory zoomWidgetsTests();
TestObjectFactory comparisonZoomTests();
