#pragma once

// Marks what the shared library UtilsDlllmrv2 exports; everything else in it
// stays private to the library.
#define UTILSDLL_EXPORT __attribute__((visibility("default")))
