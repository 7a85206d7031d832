/*
 * Encodes and decodes the calibration module file. Encoding builds the payload with ByteWriter
 * first, then a header of magic, version, a zero reserved field, the payload size and the CRC-32,
 * followed by the payload. Decoding runs in two stages. decodeCafModule checks the header against
 * the buffer length and the checksum. decodePayload then reads the fields with the bounds-checked
 * ByteReader, in the order encodeCafModule writes them, and checks every count and value against
 * the limit constants. readCafModuleFile and writeCafModuleFile wrap these in whole-file I/O; the
 * read adds a size cap and an optional module-id check. Any change to the field order must be made
 * in encodeCafModule and decodePayload alike.
 */
#include "CafModuleFile.h"

#include "Crc32.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Orvo {
namespace Calibration {

namespace {

// Compared byte by byte with memcmp, not as a string; the array holds no terminating NUL.
constexpr char kMagic[4] = {'O', 'C', 'A', 'F'};
// 4 magic + 2 version + 2 reserved + 4 payload size + 4 checksum = 16 bytes.
constexpr size_t kHeaderSize = 16;
// Text limits count bytes, not characters.
constexpr size_t kMaxIdBytes = 64;
constexpr size_t kMaxTextBytes = 512;
constexpr size_t kMaxBodies = 4096;
constexpr size_t kMaxSamples = 512;
constexpr double kMinCropFactor = 0.1;
constexpr double kMaxCropFactor = 20.0;
constexpr double kMaxFocalLength = 10000.0;
// Every distortion coefficient must lie in [-10, 10].
constexpr double kMaxCoefficient = 10.0;

// Wider writes are built from narrower ones by shifting values, so the byte order is little-endian
// on any host: u32 0x11223344 appends 44 33 22 11.
class ByteWriter
{
public:
    void u8(uint8_t value) { m_bytes.push_back(value); }
    void u16(uint16_t value)
    {
        u8(static_cast<uint8_t>(value));
        u8(static_cast<uint8_t>(value >> 8));
    }
    void u32(uint32_t value)
    {
        u16(static_cast<uint16_t>(value));
        u16(static_cast<uint16_t>(value >> 16));
    }
    // Copies the double's bit pattern through memcpy and writes it as a 64-bit integer, low half
    // first.
    void f64(double value)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        u32(static_cast<uint32_t>(bits));
        u32(static_cast<uint32_t>(bits >> 32));
    }
    // A u16 byte count followed by the raw bytes, with no terminator.
    void text(const std::string& value)
    {
        u16(static_cast<uint16_t>(value.size()));
        m_bytes.insert(m_bytes.end(), value.begin(), value.end());
    }
    std::vector<uint8_t>& bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Reads within [begin, end); every read reports whether the bytes were there.
class ByteReader
{
public:
    ByteReader(const uint8_t* begin, size_t size) : m_pos(begin), m_end(begin + size) {}

    // Each read checks the remaining length before it consumes anything and leaves `value`
    // unassigned when it returns false.
    bool u8(uint8_t& value)
    {
        if (m_end - m_pos < 1)
            return false;
        value = *m_pos++;
        return true;
    }
    bool u16(uint16_t& value)
    {
        uint8_t low = 0, high = 0;
        if (!u8(low) || !u8(high))
            return false;
        // Low byte first: bytes 0x34 0x12 give 0x1234.
        value = static_cast<uint16_t>(low | (high << 8));
        return true;
    }
    bool u32(uint32_t& value)
    {
        uint16_t low = 0, high = 0;
        if (!u16(low) || !u16(high))
            return false;
        value = static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16);
        return true;
    }
    bool f64(double& value)
    {
        uint32_t low = 0, high = 0;
        if (!u32(low) || !u32(high))
            return false;
        const uint64_t bits = static_cast<uint64_t>(low) | (static_cast<uint64_t>(high) << 32);
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    // A declared size over maxBytes is refused before the remaining length is checked. The
    // subtraction is never negative because m_pos never passes m_end.
    bool text(std::string& value, size_t maxBytes)
    {
        uint16_t size = 0;
        if (!u16(size) || size > maxBytes || static_cast<size_t>(m_end - m_pos) < size)
            return false;
        value.assign(reinterpret_cast<const char*>(m_pos), size);
        m_pos += size;
        return true;
    }
    // Lets the payload decoder refuse trailing bytes.
    bool atEnd() const { return m_pos == m_end; }

private:
    const uint8_t* m_pos;
    const uint8_t* m_end;
};

// isfinite rejects NaN and infinities; both bounds are inclusive.
bool inRange(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

// Refuses control bytes below 0x20 and DEL. Bytes of 0x80 and above pass, so multibyte UTF-8 text
// is accepted.
bool validText(const std::string& value)
{
    for (unsigned char c : value)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

// Records the reason in `detail` and returns Damaged, so each check can fail in one line.
CafStatus damaged(std::string& detail, const char* what)
{
    detail = what;
    return CafStatus::Damaged;
}

// The first field that fails stops decoding with Damaged and its reason, and `out` may be left
// partly filled.
CafStatus decodePayload(ByteReader& in, CafModuleData& out, std::string& detail)
{
    if (!in.text(out.moduleId, kMaxIdBytes) || out.moduleId.empty() || !validText(out.moduleId))
        return damaged(detail, "bad module id");
    // The lens maker may be empty; the lens model must not be.
    if (!in.text(out.lensMaker, kMaxTextBytes) || !validText(out.lensMaker) ||
        !in.text(out.lensModel, kMaxTextBytes) || out.lensModel.empty() || !validText(out.lensModel))
        return damaged(detail, "bad lens name");

    uint8_t projection = 0;
    // The projection values run contiguously from 0 to FisheyeOrthographic, and a u8 cannot be
    // negative, so the upper bound is the only check needed.
    if (!in.u8(projection) || projection > static_cast<uint8_t>(LensProjection::FisheyeOrthographic))
        return damaged(detail, "unknown projection");
    out.projection = static_cast<LensProjection>(projection);

    if (!in.f64(out.cropFactor) || !inRange(out.cropFactor, kMinCropFactor, kMaxCropFactor))
        return damaged(detail, "bad crop factor");
    // Long side over short side, so it is never below 1.
    if (!in.f64(out.aspectRatio) || !inRange(out.aspectRatio, 1.0, 4.0))
        return damaged(detail, "bad aspect ratio");

    uint16_t bodyCount = 0;
    // A module needs at least one body. The cap bounds the resize below, so the allocation depends
    // only on validated counts.
    if (!in.u16(bodyCount) || bodyCount == 0 || bodyCount > kMaxBodies)
        return damaged(detail, "bad body count");
    out.bodies.resize(bodyCount);
    for (BodyFit& body : out.bodies) {
        if (!in.text(body.identifier, kMaxTextBytes) || body.identifier.empty() || !validText(body.identifier))
            return damaged(detail, "bad body identifier");
        if (!in.f64(body.cropFactor) || !inRange(body.cropFactor, kMinCropFactor, kMaxCropFactor))
            return damaged(detail, "bad body crop factor");
    }

    uint16_t sampleCount = 0;
    if (!in.u16(sampleCount) || sampleCount == 0 || sampleCount > kMaxSamples)
        return damaged(detail, "bad sample count");
    out.samples.resize(sampleCount);
    // Starts at 0, and each focal length must exceed the one before it. For example, 18, 35, 35
    // fails at the third sample.
    double previousFocal = 0.0;
    for (DistortionSample& sample : out.samples) {
        uint8_t model = 0;
        if (!in.f64(sample.focalLength) || !inRange(sample.focalLength, 1e-3, kMaxFocalLength) ||
            sample.focalLength <= previousFocal)
            return damaged(detail, "bad focal length");
        previousFocal = sample.focalLength;
        // Distortion model values are accepted only from 1 to 3.
        if (!in.u8(model) || model < static_cast<uint8_t>(DistortionModelKind::Poly3) ||
            model > static_cast<uint8_t>(DistortionModelKind::PtLens))
            return damaged(detail, "unknown distortion model");
        sample.model = static_cast<DistortionModelKind>(model);
        // All three coefficients are always read, even for Poly3, which uses only the first.
        for (double& coefficient : sample.coefficients)
            if (!in.f64(coefficient) || !inRange(coefficient, -kMaxCoefficient, kMaxCoefficient))
                return damaged(detail, "bad coefficient");
        // 0 means the real focal length is unknown. Any other value must fall in the same range as
        // the focal length.
        if (!in.f64(sample.realFocalLength) ||
            !(sample.realFocalLength == 0.0 || inRange(sample.realFocalLength, 1e-3, kMaxFocalLength)))
            return damaged(detail, "bad real focal length");
    }
    // The payload must be consumed exactly; its size came from the header.
    if (!in.atEnd())
        return damaged(detail, "trailing bytes");
    return CafStatus::Ok;
}

} // namespace

// Linear search that returns the first body with an equal identifier. The pointer points into
// `bodies` and is only good while that vector is unchanged.
const BodyFit* CafModuleData::findBody(const std::string& identifier) const
{
    for (const BodyFit& body : bodies)
        if (body.identifier == identifier)
            return &body;
    return nullptr;
}

const char* cafStatusText(CafStatus status)
{
    switch (status) {
    case CafStatus::Ok:
        return "ok";
    case CafStatus::Unreadable:
        return "module file cannot be read";
    case CafStatus::NotAModule:
        return "not a calibration module file";
    case CafStatus::UnsupportedVersion:
        return "unsupported calibration module version";
    case CafStatus::Truncated:
        return "calibration module file is truncated";
    case CafStatus::Damaged:
        return "calibration module file is damaged";
    case CafStatus::WrongModule:
        return "calibration module file holds another module";
    }
    return "unknown status";
}

// The payload is built first because the header carries its size and CRC.
std::vector<uint8_t> encodeCafModule(const CafModuleData& data)
{
    ByteWriter payload;
    payload.text(data.moduleId);
    payload.text(data.lensMaker);
    payload.text(data.lensModel);
    payload.u8(static_cast<uint8_t>(data.projection));
    payload.f64(data.cropFactor);
    payload.f64(data.aspectRatio);
    payload.u16(static_cast<uint16_t>(data.bodies.size()));
    for (const BodyFit& body : data.bodies) {
        payload.text(body.identifier);
        payload.f64(body.cropFactor);
    }
    payload.u16(static_cast<uint16_t>(data.samples.size()));
    for (const DistortionSample& sample : data.samples) {
        payload.f64(sample.focalLength);
        payload.u8(static_cast<uint8_t>(sample.model));
        for (double coefficient : sample.coefficients)
            payload.f64(coefficient);
        payload.f64(sample.realFocalLength);
    }

    ByteWriter file;
    for (char c : kMagic)
        file.u8(static_cast<uint8_t>(c));
    file.u16(kCafFormatVersion);
    // The reserved field is written as zero, and decodeCafModule refuses any other value.
    file.u16(0);
    file.u32(static_cast<uint32_t>(payload.bytes().size()));
    file.u32(crc32(payload.bytes().data(), payload.bytes().size()));
    file.bytes().insert(file.bytes().end(), payload.bytes().begin(), payload.bytes().end());
    // Moves the buffer out instead of copying it.
    return std::move(file.bytes());
}

CafStatus decodeCafModule(const uint8_t* bytes, size_t size, CafModuleData& out, std::string& detail)
{
    detail.clear();
    // A short file that starts like a module is an interrupted copy or download.
    const size_t magicBytes = size < sizeof kMagic ? size : sizeof kMagic;
    if (magicBytes > 0 && std::memcmp(bytes, kMagic, magicBytes) != 0)
        return CafStatus::NotAModule;
    if (size < kHeaderSize)
        return CafStatus::Truncated;

    // The header's fields after the magic; all there, as the size was checked.
    ByteReader header(bytes + sizeof kMagic, kHeaderSize - sizeof kMagic);
    uint16_t version = 0;
    uint16_t reserved = 0;
    uint32_t payloadSize = 0;
    uint32_t checksum = 0;
    // These reads cannot fail: the reader spans exactly the 12 header bytes after the magic.
    header.u16(version);
    header.u16(reserved);
    header.u32(payloadSize);
    header.u32(checksum);
    // The version is checked before the other header fields, so a newer format is reported as
    // UnsupportedVersion rather than Damaged.
    if (version != kCafFormatVersion) {
        detail = "format version " + std::to_string(version);
        return CafStatus::UnsupportedVersion;
    }
    if (reserved != 0)
        return damaged(detail, "reserved header bytes set");
    // size is at least 16 here, so the subtraction cannot wrap. Fewer bytes than the header states
    // give Truncated; more give Damaged.
    if (size - kHeaderSize < payloadSize)
        return CafStatus::Truncated;
    if (size - kHeaderSize > payloadSize)
        return damaged(detail, "bytes after the payload");
    // The CRC covers exactly the payload bytes and is checked before any field is read.
    if (crc32(bytes + kHeaderSize, payloadSize) != checksum)
        return damaged(detail, "checksum mismatch");

    ByteReader in(bytes + kHeaderSize, payloadSize);
    return decodePayload(in, out, detail);
}

CafStatus readCafModuleFile(const std::string& path, const std::string& expectedId, CafModuleData& out,
                            std::string& detail)
{
    // Opening at the end makes tellg return the file size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return CafStatus::Unreadable;
    const std::streamoff size = file.tellg();
    // The size is capped before the buffer is allocated.
    if (size < 0 || static_cast<uint64_t>(size) > kCafMaxFileSize) {
        detail = "file size out of bounds";
        return CafStatus::Unreadable;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return CafStatus::Unreadable;

    const CafStatus status = decodeCafModule(bytes.data(), bytes.size(), out, detail);
    if (status != CafStatus::Ok)
        return status;
    // An empty expectedId skips the identity check.
    if (!expectedId.empty() && out.moduleId != expectedId) {
        detail = "holds " + out.moduleId;
        return CafStatus::WrongModule;
    }
    return CafStatus::Ok;
}

// Truncates any existing file. The result is the stream state after the flush.
bool writeCafModuleFile(const std::string& path, const CafModuleData& data)
{
    const std::vector<uint8_t> bytes = encodeCafModule(data);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file.flush());
}

} // namespace Calibration
} // namespace Orvo
