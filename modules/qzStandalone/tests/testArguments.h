#pragma once

// The command line the in-process tests build their application object with:
// the program name alone. QApplication keeps references to both for the
// object's whole life, so they live as long as the process.

inline int g_testArgc = 1;
inline char g_testProgramName[] = "lmrv2";
inline char* g_testArgv[] = {g_testProgramName, nullptr};
