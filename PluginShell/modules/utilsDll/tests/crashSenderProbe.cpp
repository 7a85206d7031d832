// Child program of tst_crashSender: starts the crash-report program the way
// a crash handler does. Usage: crashSenderProbe terminate <crash-flag key> | wait

#include "utilsDll/crashSender.h"

#include <cstring>

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "terminate") == 0)
        ORVO_lmrv2::startCrashSenderAndTerminate(QString::fromLocal8Bit(argv[2]));
    if (argc == 2 && std::strcmp(argv[1], "wait") == 0) {
        ORVO_lmrv2::startCrashSender();
        return 0;
    }
    return 2;
}
