#pragma once

#include "geometry/Point.h"

#include <optional>
#include <vector>

namespace Orvo::Render {

enum class LensCorrection
{
    None,
    Barrel,
    Pincushion,
    Fisheye,
    Calibrated, // the calibration profile of the agent ("Auto")
};

struct LensSettings
{
    LensCorrection kind = LensCorrection::None;
    double intensity = 1.0; // 0..1
};

enum class VolumeCorrection
{
    None,
    Cylindrical,
    Spherical,
};

struct VolumeSettings
{
    VolumeCorrection kind = VolumeCorrection::None;
    double horizontal = 1.0; // amounts: 1 = the full target projection
    double vertical = 0.0;
    double radial = 1.5;
};

enum class KeystoningMode
{
    None,
    Parallel,
    Rectangle,
    FourLines,
};

struct KeystoningSettings
{
    bool active = false;
    KeystoningMode mode = KeystoningMode::None;
    std::vector<Point> points; // normalised to the keystoning input, 0..1
    double blendingIntensity = 100.0; // percent of the corner displacement
    double upDown = 0.0;              // -125..125
    double leftRight = 0.0;           // -125..125
    double horizonDegrees = 0.0;      // positive turns the picture clockwise on screen
    double hvRatio = 0.0;             // -100..100
    double scale = 100.0;             // percent
    bool keepCenter = true;
    bool keepOriginalSize = false;
    std::optional<double> maxSizePercent; // bound of the output frame per axis
};

struct CropSettings
{
    bool active = false;
    bool automatic = false;
    std::optional<Box> rect; // normalised x, y, width, height as left, top, right, bottom
    double ratio = -1.0;     // width / height as displayed (after the quarter turns); <= 0: free
};

// Everything the geometry of one render depends on.
struct CorrectionSettings
{
    LensSettings lens;
    VolumeSettings volume;
    KeystoningSettings keystoning;
    CropSettings crop;
    // How the picture as stored becomes the picture as shown: left and right exchanged first
    // when mirrored, then turned clockwise.
    bool mirrored = false;
    int quarterTurns = 0; // clockwise, 0..3
};

// Equal settings give the same geometry: the pipeline reuses the steps whose settings did not
// change.
inline bool operator==(const LensSettings& a, const LensSettings& b)
{
    return a.kind == b.kind && a.intensity == b.intensity;
}

inline bool operator==(const VolumeSettings& a, const VolumeSettings& b)
{
    return a.kind == b.kind && a.horizontal == b.horizontal && a.vertical == b.vertical && a.radial == b.radial;
}

inline bool operator==(const KeystoningSettings& a, const KeystoningSettings& b)
{
    return a.active == b.active && a.mode == b.mode && a.points == b.points &&
           a.blendingIntensity == b.blendingIntensity && a.upDown == b.upDown && a.leftRight == b.leftRight &&
           a.horizonDegrees == b.horizonDegrees && a.hvRatio == b.hvRatio && a.scale == b.scale &&
           a.keepCenter == b.keepCenter && a.keepOriginalSize == b.keepOriginalSize &&
           a.maxSizePercent == b.maxSizePercent;
}

inline bool operator==(const CropSettings& a, const CropSettings& b)
{
    return a.active == b.active && a.automatic == b.automatic && a.rect == b.rect && a.ratio == b.ratio;
}

// What the picture tells about its lens, in level-0 pixels of the input picture.
struct CameraGeometry
{
    double focalPx = 0.0;
    bool focalKnown = false;
};

inline bool operator==(const CameraGeometry& a, const CameraGeometry& b)
{
    return a.focalPx == b.focalPx && a.focalKnown == b.focalKnown;
}

} // namespace Orvo::Render
