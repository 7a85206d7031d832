// Module files are data from outside: every damaged, truncated, foreign or
// unknown-version file must be refused with its status, never trusted.

#include "CafModuleFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>

using namespace Orvo::Calibration;

namespace {

// Builds a module that the decoder accepts, with two bodies and two samples whose focal lengths
// rise from 14 to 24 mm, so that each spoil case further down changes one field of an otherwise
// valid module.
CafModuleData sampleModule()
{
    CafModuleData data;
    data.moduleId = "C15515a_000";
    data.lensMaker = "Canon";
    data.lensModel = "Canon EF 14mm f/2.8L II USM";
    data.projection = LensProjection::Rectilinear;
    data.cropFactor = 1.0;
    data.aspectRatio = 1.5;
    data.bodies = {{"canon:eos 5d mark iii", 1.0}, {"canon:eos 7d", 1.611}};
    DistortionSample wide;
    wide.focalLength = 14.0;
    wide.model = DistortionModelKind::PtLens;
    wide.coefficients[0] = 0.00829;
    wide.coefficients[1] = -0.02079;
    wide.coefficients[2] = 0.00394;
    // The tele sample starts as a copy of the wide one and keeps its three coefficients, so the
    // two samples differ only in focal length, model and real focal length.
    DistortionSample tele = wide;
    tele.focalLength = 24.0;
    tele.model = DistortionModelKind::Poly5;
    tele.realFocalLength = 23.6;
    data.samples = {wide, tele};
    return data;
}

// Lets the table-driven tests compare statuses alone; the decoded data and the detail text are
// thrown away.
CafStatus decode(const std::vector<uint8_t>& bytes)
{
    CafModuleData out;
    std::string detail;
    return decodeCafModule(bytes.data(), bytes.size(), out, detail);
}

// Falls back to /tmp when TMPDIR is unset, and the name is used as given, so repeated runs write
// to the same file.
std::string tempPath(const char* name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

// Opens with trunc, so writing over an existing module file replaces all of its bytes rather than
// only a prefix of them.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

// EXPECT_EQ on doubles demands exact equality, so the round trip must give back the stored values
// bit for bit, not just values close to them.
TEST(CafModuleFile, RoundTripKeepsEveryField)
{
    const CafModuleData original = sampleModule();
    const std::vector<uint8_t> bytes = encodeCafModule(original);

    CafModuleData read;
    std::string detail;
    ASSERT_EQ(decodeCafModule(bytes.data(), bytes.size(), read, detail), CafStatus::Ok) << detail;
    EXPECT_EQ(read.moduleId, original.moduleId);
    EXPECT_EQ(read.lensMaker, original.lensMaker);
    EXPECT_EQ(read.lensModel, original.lensModel);
    EXPECT_EQ(read.projection, original.projection);
    EXPECT_EQ(read.cropFactor, original.cropFactor);
    EXPECT_EQ(read.aspectRatio, original.aspectRatio);
    ASSERT_EQ(read.bodies.size(), 2u);
    EXPECT_EQ(read.bodies[1].identifier, "canon:eos 7d");
    EXPECT_EQ(read.bodies[1].cropFactor, 1.611);
    ASSERT_EQ(read.samples.size(), 2u);
    EXPECT_EQ(read.samples[0].model, DistortionModelKind::PtLens);
    EXPECT_EQ(read.samples[0].coefficients[1], -0.02079);
    EXPECT_EQ(read.samples[1].model, DistortionModelKind::Poly5);
    EXPECT_EQ(read.samples[1].realFocalLength, 23.6);
    // findBody matches the identifier string as stored, and an identifier that is not in bodies
    // yields nullptr.
    ASSERT_NE(read.findBody("canon:eos 5d mark iii"), nullptr);
    EXPECT_EQ(read.findBody("nikon:d800"), nullptr);
}

TEST(CafModuleFile, DamagedHeadersAreRefusedWithTheirStatus)
{
    const std::vector<uint8_t> good = encodeCafModule(sampleModule());
    struct Case
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        CafStatus expected;
    };
    // Each case damages a fresh copy of a good encoding at the offsets its name gives: byte 4 is
    // the version, byte 7 is reserved, byte 11 is part of the payload size, byte 12 is the
    // checksum and byte 40 is payload. A three-byte file is Truncated, but the five-byte text file
    // is NotAModule, so the magic is judged once enough bytes exist to hold it. A huge declared
    // payload size reads as a cut file, not as damage.
    const Case cases[] = {
        {"empty file", [](std::vector<uint8_t>& b) { b.clear(); }, CafStatus::Truncated},
        {"magic only in part", [](std::vector<uint8_t>& b) { b.resize(3); }, CafStatus::Truncated},
        {"header cut", [](std::vector<uint8_t>& b) { b.resize(10); }, CafStatus::Truncated},
        {"payload cut", [](std::vector<uint8_t>& b) { b.pop_back(); }, CafStatus::Truncated},
        {"other magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, CafStatus::NotAModule},
        {"text file", [](std::vector<uint8_t>& b) { b.assign({'h', 'e', 'l', 'l', 'o'}); }, CafStatus::NotAModule},
        {"newer version", [](std::vector<uint8_t>& b) { b[4] = 2; }, CafStatus::UnsupportedVersion},
        {"version zero", [](std::vector<uint8_t>& b) { b[4] = 0; }, CafStatus::UnsupportedVersion},
        {"reserved bytes", [](std::vector<uint8_t>& b) { b[7] = 1; }, CafStatus::Damaged},
        {"trailing byte", [](std::vector<uint8_t>& b) { b.push_back(0); }, CafStatus::Damaged},
        {"payload byte flipped", [](std::vector<uint8_t>& b) { b[40] ^= 0x10; }, CafStatus::Damaged},
        {"checksum changed", [](std::vector<uint8_t>& b) { b[12] ^= 0x01; }, CafStatus::Damaged},
        {"payload size huge", [](std::vector<uint8_t>& b) { b[11] = 0xFF; }, CafStatus::Truncated},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        EXPECT_EQ(decode(bytes), c.expected) << c.name;
    }
}

// Values inside a well-formed, correctly checksummed file are checked too.
TEST(CafModuleFile, ImplausibleContentIsRefused)
{
    // Only the NaN case captures this value, and it captures it by copy.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::function<void(CafModuleData&)> spoil;
    };
    // Every spoiled module is encoded afresh with a correct frame and checksum, so refusal has to
    // come from checks on the values. Setting the second focal length to 14 makes it equal to the
    // first, so equal focal lengths count as not rising.
    const Case cases[] = {
        {"empty module id", [](CafModuleData& d) { d.moduleId.clear(); }},
        {"control character in id", [](CafModuleData& d) { d.moduleId = "C1\n"; }},
        {"unknown projection", [](CafModuleData& d) { d.projection = static_cast<LensProjection>(9); }},
        {"crop factor zero", [](CafModuleData& d) { d.cropFactor = 0.0; }},
        {"crop factor NaN", [nan](CafModuleData& d) { d.cropFactor = nan; }},
        {"aspect ratio below one", [](CafModuleData& d) { d.aspectRatio = 0.5; }},
        {"no bodies", [](CafModuleData& d) { d.bodies.clear(); }},
        {"empty body identifier", [](CafModuleData& d) { d.bodies[0].identifier.clear(); }},
        {"body crop factor negative", [](CafModuleData& d) { d.bodies[0].cropFactor = -1.0; }},
        {"no samples", [](CafModuleData& d) { d.samples.clear(); }},
        {"focal lengths not rising", [](CafModuleData& d) { d.samples[1].focalLength = 14.0; }},
        {"unknown model", [](CafModuleData& d) { d.samples[0].model = static_cast<DistortionModelKind>(7); }},
        {"coefficient infinite",
         [](CafModuleData& d) { d.samples[0].coefficients[2] = std::numeric_limits<double>::infinity(); }},
        {"coefficient huge", [](CafModuleData& d) { d.samples[0].coefficients[0] = 1e9; }},
        {"real focal negative", [](CafModuleData& d) { d.samples[0].realFocalLength = -3.0; }},
    };
    for (const Case& c : cases) {
        CafModuleData data = sampleModule();
        c.spoil(data);
        EXPECT_EQ(decode(encodeCafModule(data)), CafStatus::Damaged) << c.name;
    }
}

// No cut and no single changed byte yields a module (and none crashes the
// reader under the sanitizers).
TEST(CafModuleFile, EveryTruncationAndEveryFlippedByteIsRefused)
{
    const std::vector<uint8_t> good = encodeCafModule(sampleModule());
    // Covers every prefix from the empty one up to one byte short of the full file.
    for (size_t size = 0; size < good.size(); ++size) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_NE(decode(cut), CafStatus::Ok) << "cut at " << size;
    }
    for (size_t at = 0; at < good.size(); ++at) {
        std::vector<uint8_t> flipped = good;
        // XOR with the non-zero 0xA5 always changes the byte, so each position really is altered.
        flipped[at] ^= 0xA5;
        EXPECT_NE(decode(flipped), CafStatus::Ok) << "byte " << at;
    }
}

TEST(CafModuleFile, FilesAreCheckedForTheirModuleId)
{
    // The module id inside the file is checked against the id that the caller passes. The same
    // file asked for as C1576a_000 is therefore WrongModule.
    const std::string path = tempPath("C15515a_000.caf");
    ASSERT_TRUE(writeCafModuleFile(path, sampleModule()));

    CafModuleData read;
    std::string detail;
    EXPECT_EQ(readCafModuleFile(path, "C15515a_000", read, detail), CafStatus::Ok);
    EXPECT_EQ(readCafModuleFile(path, "C1576a_000", read, detail), CafStatus::WrongModule);
    EXPECT_EQ(readCafModuleFile(tempPath("missing.caf"), "", read, detail), CafStatus::Unreadable);

    // This buffer is one byte over kCafMaxFileSize and all zeros. It comes back Unreadable rather
    // than with a decoding status, so the size limit refuses it before its contents are judged.
    std::vector<uint8_t> oversized(kCafMaxFileSize + 1, 0);
    writeBytes(path, oversized);
    EXPECT_EQ(readCafModuleFile(path, "", read, detail), CafStatus::Unreadable);
    // Only this path was written; missing.caf is never created.
    std::remove(path.c_str());
}
