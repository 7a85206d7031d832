/*
 * Builds a container from a bare bootstrap, two setups and a reseller identifier. Writer::pack
 * checks the identifier, reads the whole bootstrap into a MiB buffer, opens both setups to learn
 * their sizes and appends the header to the buffer. It then writes the buffer, the identifier and
 * both setups to the output, and finally reopens the output to compare its size with the sum.
 * Every failure goes through fail, and run returns the message fail kept.
 */
#include "containerWriter.h"

#include "cancellation.h"
#include "containerFormat.h"
#include "fileIo.h"
#include "progress.h"

#include <algorithm>
#include <fcntl.h>
#include <new>
#include <vector>

namespace bootstrap {

namespace {

struct SetupFile
{
    // Refers to the request's path, so a SetupFile must not outlive the request.
    const std::string& path;
    const char* name; // "32" or "64", as the messages name it
    FileDescriptor file;
    std::uint64_t size = 0;
};

class Writer
{
public:
    Writer(const PackRequest& request, Progress& progress) : m_request(request), m_progress(progress) {}

    std::string run();

private:
    bool pack();
    // Returns false so callers can write return fail(...); a failure that follows a cancel request
    // leaves no message.
    bool fail(const std::string& message)
    {
        if (!cancelRequested())
            m_error = message;
        return false;
    }
    bool readBootstrap(std::vector<unsigned char>& buffer, std::size_t* size);
    bool openSetup(SetupFile& setup);
    bool copySetup(SetupFile& setup, int output);
    bool checkOutputSize(std::uint64_t expected);

    const PackRequest& m_request;
    Progress& m_progress;
    std::string m_error;
};

bool Writer::readBootstrap(std::vector<unsigned char>& buffer, std::size_t* size)
{
    const std::string& path = m_request.bootstrapPath;
    FileDescriptor input = openForReading(path);
    if (!input.isOpen())
        return fail("Error opening file: " + path);
    const std::optional<std::uint64_t> bootstrapSize = fileSize(input.get());
    if (!bootstrapSize || *bootstrapSize == 0)
        return fail("Error getting size of file: " + path);
    const std::uint64_t resellerBytes = 2 * m_request.resellerId.size();
    // B, the header and the identifier must fit in the first MiB, the area the reader searches and
    // reads. Example: a 900000-byte bootstrap and a 10-character identifier need 900108 bytes,
    // which fits.
    if (*bootstrapSize > kMaxBootstrapSize || *bootstrapSize + kHeaderSize + resellerBytes > kSearchLimit)
        return fail("Too big size of the file: " + path);
    try {
        // Zero-filled to a full MiB, so the header can be copied in right after the bootstrap
        // bytes.
        buffer.assign(kSearchLimit, 0);
    } catch (const std::bad_alloc&) {
        return fail("Error creating file buffer");
    }
    *size = static_cast<std::size_t>(*bootstrapSize);
    if (!readExactly(input.get(), buffer.data(), *size))
        return fail("Error reading data from file: " + path);
    return true;
}

bool Writer::openSetup(SetupFile& setup)
{
    setup.file = openForReading(setup.path);
    if (!setup.file.isOpen())
        return fail("Error opening file: " + setup.path);
    const std::optional<std::uint64_t> size = fileSize(setup.file.get());
    if (!size || *size == 0)
        return fail("Error getting size of file: " + setup.path);
    setup.size = *size;
    return true;
}

// Copies exactly the size the header announces: a setup that shrank while
// being packed ends in a read error rather than in a container that lies.
bool Writer::copySetup(SetupFile& setup, int output)
{
    std::vector<unsigned char> block(static_cast<std::size_t>(std::min<std::uint64_t>(setup.size, kBlockSize)));
    std::uint64_t left = setup.size;
    while (left > 0) {
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(left, kBlockSize));
        const std::optional<std::size_t> read = readUpTo(setup.file.get(), block.data(), size);
        if (!read || *read == 0)
            return fail(std::string("Error reading setup ") + setup.name + " data from file: " + setup.path);
        if (!m_progress.step())
            return false;
        if (!writeExactly(output, block.data(), *read))
            return fail(std::string("Error writing setup ") + setup.name + " data to file: " + m_request.outputPath);
        if (!m_progress.step())
            return false;
        // Only setup.size bytes are taken, so a setup that grew adds nothing past the announced
        // size.
        left -= *read;
    }
    return true;
}

bool Writer::checkOutputSize(std::uint64_t expected)
{
    FileDescriptor written = openForReading(m_request.outputPath);
    if (!written.isOpen())
        return fail("Error opening file for writing: " + m_request.outputPath);
    const std::optional<std::uint64_t> size = fileSize(written.get());
    if (!size)
        return fail("Error getting size of file: " + m_request.outputPath);
    if (*size != expected)
        return fail("Wrong size of output Bootstrapper!");
    return true;
}

std::string Writer::run()
{
    pack();
    return m_error;
}

bool Writer::pack()
{
    if (!isValidResellerId(m_request.resellerId))
        return fail("The reseller identifier may hold only letters, digits, '-' and '_': " + m_request.resellerId);
    std::vector<unsigned char> buffer;
    std::size_t bootstrapSize = 0;
    SetupFile setup32{m_request.setup32Path, "32", {}, 0};
    SetupFile setup64{m_request.setup64Path, "64", {}, 0};
    if (!readBootstrap(buffer, &bootstrapSize) || !openSetup(setup32) || !openSetup(setup64))
        return false;

    const std::vector<unsigned char> reseller = encodeResellerId(m_request.resellerId);
    ContainerHeader header;
    // readBootstrap already bounded the identifier to under a MiB, so the cast to 32 bits cannot
    // cut it.
    header.resellerBytes = static_cast<std::uint32_t>(reseller.size());
    header.setup32Size = setup32.size;
    header.setup64Size = setup64.size;
    const auto headerBytes = buildHeader(header);
    std::copy(headerBytes.begin(), headerBytes.end(), buffer.begin() + static_cast<std::ptrdiff_t>(bootstrapSize));
    // Two steps per whole block of both setups plus fixed steps; with 1.5 and 2.5 MiB setups the
    // range is 2*4+7 = 15, and the run makes 2*(2+3)+3 = 13 steps.
    m_progress.setRange(2 * ((setup32.size + setup64.size) / kBlockSize) + 7);

    const std::string& outputPath = m_request.outputPath;
    // O_TRUNC overwrites any existing output; mode 0755 makes it executable, since the container
    // starts with the bootstrap program.
    FileDescriptor output(::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755));
    if (!output.isOpen())
        return fail("Error opening file for writing: " + outputPath);
    // One write puts out the bootstrap and its header together, because the header already sits in
    // the buffer behind it.
    if (!writeExactly(output.get(), buffer.data(), bootstrapSize + kHeaderSize))
        return fail("Error writing data to file for bootstrapper data: " + outputPath);
    if (!m_progress.step())
        return false;
    if (!writeExactly(output.get(), reseller.data(), reseller.size()))
        return fail("Error writing reseller ID data to file: " + outputPath);
    if (!m_progress.step() || !copySetup(setup32, output.get()) || !copySetup(setup64, output.get()))
        return false;
    // Closed before the size check, which reopens the file by its path.
    output.close();
    if (!checkOutputSize(bootstrapSize + kHeaderSize + reseller.size() + setup32.size + setup64.size))
        return false;
    // The result of the last step is not used, since nothing is left to do.
    m_progress.step();
    return true;
}

} // namespace

std::string packContainer(const PackRequest& request, Progress& progress)
{
    return Writer(request, progress).run();
}

} // namespace bootstrap
