#pragma once

// Plain POSIX file access for the bootstrap: a descriptor that closes itself,
// and reads and writes that either move exactly the bytes asked for or fail.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace bootstrap {

class FileDescriptor
{
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    int get() const { return m_descriptor; }
    void close();

private:
    int m_descriptor = -1;
};

FileDescriptor openForReading(const std::string& path);

// Fails on a short transfer; an interruption by a cancel request ends it too.
bool readExactly(int descriptor, void* buffer, std::size_t size);
bool writeExactly(int descriptor, const void* buffer, std::size_t size);

// Reads until `size` bytes or the end of the file; the count read, or
// nothing after an error.
std::optional<std::size_t> readUpTo(int descriptor, void* buffer, std::size_t size);

std::optional<std::uint64_t> fileSize(int descriptor);

} // namespace bootstrap
