#pragma once

// A type held by the singleton templates in two binaries: the small shared
// library singletonProbe and the test program that links it.

#include "utilsDll/singleton.h"

struct __attribute__((visibility("default"))) SharedHeld
{
    int value = 0;
};

// The objects as the library sees them.
__attribute__((visibility("default"))) SharedHeld* singleThreadHeldInLibrary();
__attribute__((visibility("default"))) SharedHeld* multiThreadHeldInLibrary();
