#pragma once

// Symbol visibility of the two engine libraries. Everything is hidden by
// default; the public classes and functions are marked with these macros.
#if defined(ORVO_FRAMEWORK_BUILD)
#define ORVO_FRAMEWORK_API __attribute__((visibility("default")))
#else
#define ORVO_FRAMEWORK_API
#endif

#if defined(ORVO_ENGINE_BUILD)
#define ORVO_ENGINE_API __attribute__((visibility("default")))
#else
#define ORVO_ENGINE_API
#endif
