/*
 * Returns the library's own instances of both singleton templates, so the test program can compare
 * them with its own.
 */
#include "singletonProbe.h"

SharedHeld* singleThreadHeldInLibrary()
{
    return &SingleThreadSingleton<SharedHeld>::instance();
}

SharedHeld* multiThreadHeldInLibrary()
{
    return &MultiThreadSingleton<SharedHeld>::instance();
}
