// Child program of tst_debugOutput. It starts logging the way the program
// does, routes Qt's debug output, and writes one message of our developer
// output with a piece that counts how often it is formatted; it prints that
// count as "formatted: <n>".

#include "utilsDll/debugOutput.h"
#include "utilsDll/logging.h"

#include <QCoreApplication>
#include <QDebug>

#include <cstdio>

namespace {

struct FormattingCounter
{
    int* count;
};

QDebug operator<<(QDebug debug, const FormattingCounter& counter)
{
    ++*counter.count;
    return debug << "counted piece";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ORVO_lmrv2::initLoggerForUtilsDll(nullptr, "OrvoLogger");
    ORVO_lmrv2::routeQtDebugOutputToLog();
    int formatted = 0;
    qCDebug(ORVO_lmrv2::developerOutput) << "developer output with a" << FormattingCounter{&formatted};
    std::printf("formatted: %d\n", formatted);
    return 0;
}
