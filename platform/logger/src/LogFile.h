#pragma once

// The log's file: lines are appended many to a system call, and once the file
// has grown to kLogFileRotationBytes it starts over, empty, and the file it had
// is kept beside it as "<path>.1", in place of the one kept before.
//
// Lines the file does not take whole (a full disk) are counted. The next
// append that the file takes first ends the line it took in part, if any, so
// that every line starts on a line of its own, and says how many lines it
// left out.
//
// Appending is for one thread at a time (the queue's consumer) and uses
// system calls only, so a crash handler may append too.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ORVO_lmrv2 {

class LogFile
{
public:
    // The most lines one call of append takes.
    static constexpr size_t kMostLinesPerAppend = 256;

    LogFile() = default;
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens the file at `path` for appending after what an earlier run left;
    // false when it cannot be opened. Before any append; again only after a
    // failure.
    bool open(const std::string& path);

    // The open file; -1 before it is opened. It stays the log's file when the
    // log starts over.
    int descriptor() const { return m_descriptor.load(); }

    // Appends the lines in their order (at most kMostLinesPerAppend); where the
    // file reaches kLogFileRotationBytes it starts over after the line that
    // crossed, so that line ends the kept file. Lines the file does not take
    // whole are counted, not written again. With no lines, only ends a line
    // taken in part and says how many were left out: for a writer that
    // appends by itself next (a crash handler).
    void append(const std::string* const lines[], size_t count);

private:
    void startOver();

    std::string m_path;
    std::string m_keptPath;
    std::atomic<int> m_descriptor{-1};
    long m_size = 0;
    // The file took part of its last line only.
    bool m_lineCut = false;
    // Lines it did not take whole since it last said how many.
    std::uint64_t m_linesLeftOut = 0;
};

} // namespace ORVO_lmrv2
