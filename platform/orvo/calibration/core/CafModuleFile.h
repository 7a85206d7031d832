// The ".caf" calibration module file: one lens calibration (its radial
// distortion samples per focal length, its projection and the sensor it was
// measured on) with the camera bodies it serves.
//
// Layout, little-endian:
//   0   4  magic "OCAF"
//   4   2  format version (kCafFormatVersion)
//   6   2  reserved, 0
//   8   4  payload size in bytes
//  12   4  CRC-32 (IEEE) of the payload
//  16   …  payload
// Payload: module id, lens maker, lens model (texts: u16 byte count + UTF-8),
// projection (u8), crop factor and aspect ratio (f64), the bodies (u16 count,
// each an identifier text and its crop factor f64) and the distortion samples
// (u16 count, each focal f64, model u8, three coefficients f64, real focal
// f64 or 0 when unknown), focal lengths strictly rising.
//
// A file is data from outside (it may have been downloaded): decoding checks
// every size, count, value range and the checksum, and refuses the file with a
// status instead of trusting any of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Orvo {
namespace Calibration {

constexpr uint16_t kCafFormatVersion = 1;
constexpr size_t kCafMaxFileSize = 1024 * 1024;

enum class LensProjection : uint8_t {
    Rectilinear = 0,
    FisheyeEquidistant = 1,
    FisheyeEquisolid = 2,
    FisheyeStereographic = 3,
    FisheyeOrthographic = 4,
};

// Radial models of the calibration data, radius r normalised to half the
// shorter side of the calibration frame; each gives the distorted radius of
// the undistorted radius r:
//   Poly3:  r * (1 - k1 + k1 r²)
//   Poly5:  r * (1 + k1 r² + k2 r⁴)
//   PtLens: r * (a r³ + b r² + c r + 1 - a - b - c)
enum class DistortionModelKind : uint8_t {
    Poly3 = 1,
    Poly5 = 2,
    PtLens = 3,
};

struct DistortionSample
{
    double focalLength = 0.0;
    DistortionModelKind model = DistortionModelKind::PtLens;
    double coefficients[3] = {0.0, 0.0, 0.0};
    double realFocalLength = 0.0;
};

struct BodyFit
{
    std::string identifier;
    double cropFactor = 1.0;
};

struct CafModuleData
{
    std::string moduleId;
    std::string lensMaker;
    std::string lensModel;
    LensProjection projection = LensProjection::Rectilinear;
    double cropFactor = 1.0;
    double aspectRatio = 1.5;
    std::vector<BodyFit> bodies;
    std::vector<DistortionSample> samples;

    const BodyFit* findBody(const std::string& identifier) const;
};

enum class CafStatus {
    Ok,
    Unreadable,         // missing, unreadable or larger than kCafMaxFileSize
    NotAModule,         // no module magic
    UnsupportedVersion, // a format version this program does not know
    Truncated,          // shorter than its header says
    Damaged,            // checksum, structure or values wrong
    WrongModule,        // a valid module, but not the one asked for
};

const char* cafStatusText(CafStatus status);

std::vector<uint8_t> encodeCafModule(const CafModuleData& data);

// Decodes and validates; on any status but Ok, `out` is left unspecified.
CafStatus decodeCafModule(const uint8_t* bytes, size_t size, CafModuleData& out, std::string& detail);

// Reads the file at path; an expected id that is not empty must equal the
// module id inside the file.
CafStatus readCafModuleFile(const std::string& path, const std::string& expectedId, CafModuleData& out,
                            std::string& detail);

bool writeCafModuleFile(const std::string& path, const CafModuleData& data);

} // namespace Calibration
} // namespace Orvo
