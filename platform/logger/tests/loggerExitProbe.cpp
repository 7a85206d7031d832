// Child program of tst_fileLogger. It loads the logger library the way the
// system does, by path through "loggerInstance", starts threads that log
// 200-character lines without end, waits until they have logged a backlog,
// logs the numbered lines "numbered line 0" to 4999 and returns from main
// while the threads go on logging.
// Usage: loggerExitProbe <log folder> <logging threads>

#include "ILoggerInterface.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include <dlfcn.h>

namespace {

constexpr long kLinesBeforeTheNumberedOnes = 100000;
constexpr int kNumberedLines = 5000;

// Reached by the logging threads until the process ends, after main has returned.
ORVO_lmrv2::ILoggerInterface* g_logger = nullptr;
std::atomic<long> g_linesLogged{0};

void logWithoutEnd()
{
    const std::string text(200, '.');
    for (;;) {
        g_logger->writeMessage('D', text.c_str());
        g_linesLogged.fetch_add(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    void* library = dlopen(LMRV_BIN_DIR "/libLoggerDlllmrv2.so", RTLD_NOW);
    if (!library)
        return 3;
    const auto instance = reinterpret_cast<LoggerInstanceFunction>(dlsym(library, "loggerInstance"));
    if (!instance)
        return 3;
    g_logger = instance();
    g_logger->initialize(argv[1], "ExitProbe", 'D');

    for (int thread = std::atoi(argv[2]); thread > 0; --thread)
        std::thread(logWithoutEnd).detach();
    while (g_linesLogged.load() < kLinesBeforeTheNumberedOnes)
        std::this_thread::yield();
    for (int line = 0; line < kNumberedLines; ++line)
        g_logger->writeMessage('D', ("numbered line " + std::to_string(line)).c_str());
    return 0;
}
