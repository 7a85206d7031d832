#pragma once

// What this process uses, as the kernel counts it, for the benchmark and for the tests that
// bound the memory or the threads an operation takes.

#include <cstring>
#include <fstream>
#include <string>

// A number field of /proc/self/status; -1 when it cannot be read.
inline long processStatusNumber(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return -1;
}

// A field of /proc/self/status in kilobytes ("VmRSS:", "VmHWM:"); -1 when it cannot be read.
inline long processStatusKilobytes(const char* field)
{
    return processStatusNumber(field);
}

// The threads of this process now; -1 when they cannot be counted.
inline long processThreadCount()
{
    return processStatusNumber("Threads:");
}

// Starts the peak resident size ("VmHWM:") again from the present one.
inline void restartPeakResidentSize()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
