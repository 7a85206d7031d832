// The installer bootstrap: the head of the installer container.

#include "bootstrap.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 1 || !argv[0]) {
        std::printf("\nBootstrapper: Fatal Error: the command line is empty\n");
        return -1;
    }
    return bootstrap::runBootstrap(std::vector<std::string>(argv + 1, argv + argc));
}
