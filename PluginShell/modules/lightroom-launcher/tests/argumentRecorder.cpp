// Stands in for the program the launcher starts: writes its arguments, joined
// by '|', into the named pipe LMRV_RECORDER_OUTPUT once a reader has opened it.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const char* output = std::getenv("LMRV_RECORDER_OUTPUT");
    if (!output)
        return 2;
    std::string line;
    for (int i = 1; i < argc; ++i)
        line += std::string(i > 1 ? "|" : "") + argv[i];
    line += '\n';
    const int fd = open(output, O_WRONLY);
    if (fd < 0)
        return 3;
    const bool written = write(fd, line.data(), line.size()) == ssize_t(line.size());
    close(fd);
    return written ? 0 : 4;
}
