/*
 * Extracts one part of the running program's own container. It reads the first MiB of its own file
 * through /proc/self/exe, finds the header and checks it against the file size, then creates an
 * output file and copies the chosen byte range in blocks. Errors land in Extraction::error, while
 * a cancel request ends the work without a message. Progress gets its range once the part's length
 * is known, then a step after each stage and after each block read or written.
 */
#include "containerReader.h"

#include "cancellation.h"
#include "containerFormat.h"
#include "fileIo.h"
#include "progress.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <unistd.h>
#include <vector>

namespace bootstrap {

namespace {

const char kExtractedName[] = "Orvo Lumaro 2";

struct Range
{
    std::uint64_t first = 0;
    std::uint64_t length = 0;
};

struct Container
{
    std::uint64_t bootstrapSize = 0; // B
    ContainerHeader header;
    std::string resellerId;
};

// What the header claims must fit the file: the identifier inside the bytes
// read, both setups inside the file. A header that lies is refused whole.
bool readContainer(const std::vector<unsigned char>& head, std::size_t headSize, std::uint64_t fileSize,
                   std::size_t headerAt, Container* container)
{
    // headerAt lies within headSize, so these subtractions cannot wrap; each test compares against
    // the space left instead of adding the header's numbers, which could overflow.
    if (headSize - headerAt < kHeaderSize)
        return false;
    // B is the header's offset: everything before it is the bare bootstrap.
    container->bootstrapSize = headerAt;
    container->header = parseHeader(head.data() + headerAt);
    const std::uint64_t resellerAt = headerAt + kHeaderSize;
    const ContainerHeader& header = container->header;
    if (header.resellerBytes > headSize - resellerAt)
        return false;
    const std::uint64_t setupsAt = resellerAt + header.resellerBytes;
    // The second test subtracts S32 only after the first proved it fits. Example: with a 1000-byte
    // file, setups at 200 and S32 of 500, an S64 of 300 passes and an S64 of 301 is refused.
    if (header.setup32Size > fileSize - setupsAt || header.setup64Size > fileSize - setupsAt - header.setup32Size)
        return false;
    const std::optional<std::string> id = decodeResellerId(head.data() + resellerAt, header.resellerBytes);
    if (!id)
        return false;
    container->resellerId = *id;
    return true;
}

Range partRange(PartChoice part, const Container& container)
{
    const std::uint64_t setupsAt = container.bootstrapSize + kHeaderSize + container.header.resellerBytes;
    switch (part) {
    case PartChoice::Setup32: return {setupsAt, container.header.setup32Size};
    case PartChoice::Setup64: return {setupsAt + container.header.setup32Size, container.header.setup64Size};
    // Any other choice yields the bare bootstrap bytes that precede the header.
    default: return {0, container.bootstrapSize};
    }
}

std::string temporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

// /tmp is shared: the part goes into a folder only we can enter, under a
// name nobody else can have prepared.
FileDescriptor createOutput(const std::string& extractionPath, Extraction* extraction)
{
    if (!extractionPath.empty()) {
        extraction->extractedPath = extractionPath;
        // A given path is opened with O_TRUNC, so an existing file there is overwritten.
        return FileDescriptor(::open(extractionPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0700));
    }
    std::string folder = temporaryFolder() + "/lmrv2-setup.XXXXXX";
    // mkdtemp replaces the XXXXXX in place and creates the folder with mode 0700; on failure
    // extractedPath stays empty.
    if (!::mkdtemp(folder.data())) {
        extraction->error = "Error getting temp directory";
        return FileDescriptor();
    }
    extraction->privateFolder = folder;
    extraction->extractedPath = folder + '/' + kExtractedName;
    // O_EXCL and O_NOFOLLOW make the open fail if anything, a symbolic link included, already has
    // that name.
    return FileDescriptor(::open(extraction->extractedPath.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700));
}

bool copyRange(int from, int to, std::uint64_t length, const std::string& ownPath, Extraction* extraction,
               Progress& progress)
{
    // The buffer holds one block at most and is smaller for short parts, so a small part allocates
    // only its own size.
    std::vector<unsigned char> block(std::min<std::uint64_t>(length, kBlockSize));
    std::uint64_t left = length;
    while (left > 0) {
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(left, kBlockSize));
        if (!readExactly(from, block.data(), size)) {
            if (!cancelRequested())
                extraction->error = "Error reading data from file: " + ownPath;
            return false;
        }
        // A false step ends the copy without setting an error.
        if (!progress.step())
            return false;
        if (!writeExactly(to, block.data(), size)) {
            if (!cancelRequested())
                extraction->error = "Error writing data to file: " + extraction->extractedPath;
            return false;
        }
        if (!progress.step())
            return false;
        left -= size;
    }
    return true;
}

} // namespace

std::string ownProgramPath()
{
    char path[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return std::string();
    return std::string(path, static_cast<std::size_t>(length));
}

Extraction extractPart(PartChoice part, const std::string& extractionPath, Progress& progress)
{
    Extraction extraction;
    // A cancel before anything starts returns an empty Extraction, with no error and no file.
    if (cancelRequested())
        return extraction;
    const std::string ownPath = ownProgramPath();
    if (ownPath.empty()) {
        extraction.error = "Error getting path to current executable";
        return extraction;
    }
    FileDescriptor own = openForReading(ownPath);
    if (!own.isOpen()) {
        extraction.error = "Error opening file: " + ownPath + " for reading";
        return extraction;
    }
    std::vector<unsigned char> head;
    try {
        head.resize(kSearchLimit);
    } catch (const std::bad_alloc&) {
        extraction.error = "Error creating file buffer";
        return extraction;
    }
    const std::optional<std::size_t> headSize = readUpTo(own.get(), head.data(), head.size());
    const std::optional<std::uint64_t> size = fileSize(own.get());
    // A file shorter than a MiB only gives a smaller headSize; this branch is reached only by a
    // failed read or a file that is not regular.
    if (!headSize || !size) {
        if (!cancelRequested())
            extraction.error = "Error reading buffer data from file: " + ownPath;
        return extraction;
    }
    const std::optional<std::size_t> headerAt = findHeader(head.data(), *headSize);
    if (!headerAt) {
        extraction.error = "Unable to find the container signature in the file: " + ownPath;
        return extraction;
    }
    Container container;
    if (!readContainer(head, *headSize, *size, *headerAt, &container)) {
        extraction.error = "The container header does not fit the file: " + ownPath;
        return extraction;
    }
    extraction.resellerId = container.resellerId;
    const Range range = partRange(part, container);
    // Three steps come before the copy, plus two per block. Example: a 3.5 MiB part gives 5 + 2*3
    // = 11, and the copy makes 3 + 2*4 = 11 steps.
    progress.setRange(5 + 2 * (range.length / kBlockSize));
    if (!progress.step())
        return extraction;

    FileDescriptor output = createOutput(extractionPath, &extraction);
    if (!output.isOpen()) {
        if (extraction.error.empty())
            extraction.error = "Error opening file " + extraction.extractedPath + " for writing";
        // Not ours: whatever lies at that path stays.
        extraction.extractedPath.clear();
        return extraction;
    }
    if (!progress.step())
        return extraction;
    if (::lseek(own.get(), static_cast<off_t>(range.first), SEEK_SET) < 0) {
        extraction.error = "Error setting pointer for file " + ownPath;
        return extraction;
    }
    if (!progress.step())
        return extraction;
    // After a failed or cancelled copy extractedPath stays set, so the partial file can still be
    // found through it.
    copyRange(own.get(), output.get(), range.length, ownPath, &extraction, progress);
    return extraction;
}

} // namespace bootstrap
