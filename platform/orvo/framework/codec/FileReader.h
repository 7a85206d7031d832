#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include <sys/stat.h>

namespace Orvo {

class StatusTemplate;

// A file opened once for reading, read through its descriptor by bounded reads: whatever becomes
// of its path meanwhile, every read is of the file that was opened. Nothing is mapped, so a file
// system that fails a read, or a file cut short while it is read, gives a failed read, never a
// signal. Reads may come from several threads.
class FileReader {
public:
    // Null, with the status filled, when `path` names no regular file that can be opened.
    static std::shared_ptr<FileReader> open(const std::string& path, StatusTemplate* status);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    const std::string& path() const { return m_path; }
    // The size the file had when it was opened: no read goes beyond it.
    std::uint64_t size() const { return m_size; }
    // What reads can give now: the size the file has, at most the size it had when it was opened.
    std::uint64_t sizeNow() const;

    // Reads what the file holds of the `count` bytes at `offset`, up to its size at opening, and
    // says how many bytes that is; -1 when the file cannot give them all (a read error, or the
    // file ends earlier than it did), which the reader then remembers.
    long long read(std::uint64_t offset, std::size_t count, void* buffer) const;
    // As read, but when the file cannot give them all, the number of bytes it gave before them
    // (the failure remembered all the same): a short read, for a library that takes no -1.
    std::size_t readSome(std::uint64_t offset, std::size_t count, void* buffer) const;
    // Reads exactly `count` bytes at `offset`; false when they are not all there to read.
    bool readExactly(std::uint64_t offset, std::size_t count, void* buffer) const;

    // Why a read failed, or empty when none did.
    std::string failure() const;
    // Whether the file is as it was opened: not written to, nor cut, nor grown since.
    bool unchanged() const;
    // True when every read went well and the file is as it was opened; otherwise false, with the
    // status saying why (kStatusReadError).
    bool readsHeld(StatusTemplate* status) const;

private:
    FileReader(int descriptor, std::string path, const struct stat& opened);
    void fail(const std::string& why) const;

    int m_descriptor;
    std::string m_path;
    std::uint64_t m_size;
    struct stat m_opened;
    mutable std::mutex m_mutex;
    mutable std::string m_failure;
};

} // namespace Orvo
