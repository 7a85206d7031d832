#pragma once

#include <cstdint>
#include <string>

#include <sys/types.h>

namespace OrvoTest {

// A copy of a file served by the failingFileSystem program (failingFileSystemMain.cpp) from a
// mount of its own, whose reads fail as asked. Unmounted with the object.
class FailingMount {
public:
    struct Faults {
        // A read touching these bytes fails with EIO.
        std::uint64_t failingFrom = 0;
        std::uint64_t failingTo = 0;
        // Past this byte the file gives no data, as one cut short while it is read.
        std::uint64_t dataEnd = UINT64_MAX;
    };

    // Why no such mount can be made here (no FUSE device, the program not built); empty when one can be tried.
    static std::string unavailable();

    // Mounts a file system at `mountPoint` (an empty folder) that serves `file` with the faults.
    FailingMount(const std::string& file, const Faults& faults, const std::string& mountPoint);
    ~FailingMount();
    FailingMount(const FailingMount&) = delete;
    FailingMount& operator=(const FailingMount&) = delete;

    bool mounted() const { return m_mounted; }
    // The served copy of the file.
    const std::string& path() const { return m_path; }

private:
    pid_t m_server = -1;
    bool m_mounted = false;
    std::string m_path;
};

} // namespace OrvoTest
