#pragma once

#include <QString>

// The program shows its pictures in windows: without a display to show them
// on, the windowing system cannot start, and the program ends before it
// tries. Only the X11 platform is looked at ahead; any other platform chosen
// for the run starts, or fails, as it does.

// Empty when the run has a display, or is not to run on X11; otherwise, for
// the user, which display is missing. `argc` and `argv` as given to the
// program: a "-platform" or "-display" argument chooses as it does for Qt.
QString missingDisplay(int argc, char** argv);
