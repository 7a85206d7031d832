/*
 * Declares the factory functions that supply each image-view test group to the test main.
 */
#pragma once

#include "viewTestMain.h"

TestObjectFactory sceneTests();
TestObjectFactory viewTests();
TestObjectFactory converterTests();
TestObjectFactory progressOverlayTests();
TestObjectFactory decorationsTests();
TestObjectFactory beforeAfterViewTests();
