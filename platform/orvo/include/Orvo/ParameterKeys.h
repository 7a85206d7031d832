#pragma once

// The keys of a target's parameter dictionary and of its output parameters, and
// the texts the engine understands as their values. Saved states, snapshots and
// state blobs hold these texts as they are: they never change. Each key's
// comment says what its value is; an absent key takes the default given there.
// Keys that the engine itself ignores are listed too: the program keeps them in
// the same dictionary.
namespace Orvo::Keys {

// Lens distortion correction.
// Flag: the correction is on.
inline constexpr const char* kDistortionActive = "DistortionActive";
// Text: one of the four kinds below; any other text corrects nothing.
inline constexpr const char* kDistortionType = "DistortionType";
inline constexpr const char* kDistortionTypeAuto = "Auto"; // from the agent's calibration module
inline constexpr const char* kDistortionTypeBarrel = "Barrel";
inline constexpr const char* kDistortionTypePincushion = "Pincushion";
inline constexpr const char* kDistortionTypeFisheye = "Fisheye";
// Number 0 to 1: the strength (absent: 1 for "Auto", 0.5 for the others).
inline constexpr const char* kDistortionIntensity = "DistortionIntensity";
// Flags the program derives from the lens and volume corrections.
inline constexpr const char* kDistortionKeepRatio = "DistortionKeepRatio";
inline constexpr const char* kDistortionAnamorphosisKeepEntireImage = "DistortionAnamorphosisKeepEntireImage";

// Volume correction.
// Flag: the correction is on.
inline constexpr const char* kAnamorphosisActive = "AnamorphosisActive";
// Text: one of the two kinds below; any other text corrects nothing.
inline constexpr const char* kAnamorphosisType = "AnamorphosisType";
inline constexpr const char* kAnamorphosisTypeCylindrical = "Cylindrical";
inline constexpr const char* kAnamorphosisTypeSpherical = "Spherical";
// Numbers in percent of the full projection (absent: 100, 0 and 150).
inline constexpr const char* kAnamorphosisHorizontal = "AnamorphosisHorizontal";
inline constexpr const char* kAnamorphosisVertical = "AnamorphosisVertical";
inline constexpr const char* kAnamorphosisRadial = "AnamorphosisRadial";

// Perspective correction.
// Flag: the correction is on.
inline constexpr const char* kKeystoningActive = "KeystoningActive";
// Text: the point tool, one of the three below; empty for none (any other text
// counts as the rectangle).
inline constexpr const char* kKeystoningMode = "KeystoningMode";
inline constexpr const char* kKeystoningModeParallel = "Parallel";
inline constexpr const char* kKeystoningModeRectangle = "Rectangle";
inline constexpr const char* kKeystoningModeFourLines = "FourLines";
// List of numbers x0, y0, x1, y1, ...: the tool's points, fractions of the
// picture the perspective step receives.
inline constexpr const char* kKeystoningPoints = "KeystoningPoints";
// Numbers: the panel's sliders, up-down and left-right -125 to 125 (absent: 0),
// horizontal to vertical ratio -100 to 100 (absent: 0), strength of the points'
// correction in percent (absent: 100).
inline constexpr const char* kKeystoningUpDown = "KeystoningUpDown";
inline constexpr const char* kKeystoningLeftRight = "KeystoningLeftRight";
inline constexpr const char* kKeystoningHVRatio = "KeystoningHVRatio";
inline constexpr const char* kKeystoningBlendingIntensity = "KeystoningBlendingIntensity";
// Number: the horizon angle in degrees, positive turns clockwise (absent: 0).
inline constexpr const char* kKeystoningHorizon = "KeystoningHorizon";
// Flag: the horizon correction is on.
inline constexpr const char* kKeystoningHorizonActive = "KeystoningHorizonActive";
// Number: scale of the corrected picture in percent (absent: 100).
inline constexpr const char* kKeystoningScale = "KeystoningScale";
// Flags: keep the picture's centre (absent: true), keep the size of the
// picture the perspective step receives (absent: false).
inline constexpr const char* kKeystoningKeepCenter = "KeystoningKeepCenter";
inline constexpr const char* kKeystoningKeepOriginalSize = "KeystoningKeepOriginalSize";
// Number: bound of the uncropped output per axis, in percent of the picture
// the perspective step receives (absent: no bound of its own).
inline constexpr const char* kOutputImageMaxSize = "OutputImageMaxSize";
// List of nine numbers, a 3x3 matrix row by row: the homography of the
// previous perspective step.
inline constexpr const char* kKeystoningPreviousHomographyBackward = "KeystoningPreviousHomographyBackward";
// Flags the modules set when the user changed the perspective or the horizon
// with the tool or with a slider.
inline constexpr const char* kKeystoningChangedByTool = "KeystoningChangedByTool";
inline constexpr const char* kKeystoningChangedBySlider = "KeystoningChangedBySlider";
inline constexpr const char* kHorizonChangedByTool = "HorizonChangedByTool";
inline constexpr const char* kHorizonChangedBySlider = "HorizonChangedBySlider";
// Number: an overall strength older parameter sets may hold; 100 is none.
inline constexpr const char* kIntensity = "Intensity";

// Crop.
// Flags: the crop is on; the crop rectangle is the automatic one.
inline constexpr const char* kCropActive = "CropActive";
inline constexpr const char* kCropAuto = "CropAuto";
// Number: width over height of the picture as shown; -1 (or absent) is free.
inline constexpr const char* kCropRatio = "CropRatio";
// List of four numbers x, y, width, height: fractions of the uncropped output.
inline constexpr const char* kCropRect = "CropRect";

// Orientation of the output: how the picture as stored becomes the picture as
// shown. "CropRect", "CropRectAuto" and "KeystoningPoints" are fractions of the
// picture before this orientation; "CropRatio" and the perspective sliders are
// of the picture as shown.
// Flag: exchange left and right first (absent: false).
inline constexpr const char* kOutputMirror = "OutputMirror";
// Integer: then turn by that many quarter turns clockwise (absent: 0).
inline constexpr const char* kOutputRotation = "OutputRotation";

// Colour.
// Text: the colour profile of the output: the path of an ICC file or one of the
// two below (absent or empty: as shot).
inline constexpr const char* kOutputICCProfile = "OutputICCProfile";
inline constexpr const char* kOutputICCProfileSRGB = "sRGB";
inline constexpr const char* kOutputICCProfileAsShot = "AsShot";
// Flag: count a histogram of every render (absent: false).
inline constexpr const char* kHistogramActive = "HistogramActive";

// Thumbnails.
// Integer: the blur radius of thumbnails, in pixels.
inline constexpr const char* kVignettedBlurRadius = "VignettedBlurRadius";

// Printing.
// Numbers: the printed width and height, in the unit of "OutputSizeUnit" (text).
inline constexpr const char* kOutputWidth = "OutputWidth";
inline constexpr const char* kOutputHeight = "OutputHeight";
inline constexpr const char* kOutputSizeUnit = "OutputSizeUnit";
// Integer: the printed resolution, in the unit of "OutputResolutionUnit".
inline constexpr const char* kOutputResolution = "OutputResolution";
inline constexpr const char* kOutputResolutionUnit = "OutputResolutionUnit";
inline constexpr const char* kOutputResolutionUnitDpi = "dpi";
// Text: the sampling of the printed picture.
inline constexpr const char* kOutputInterpolation = "OutputInterpolation";
inline constexpr const char* kOutputInterpolationBicubic = "Bicubic";

// Output parameters: what a render reports (Target::GetOutputParams).
// List of four numbers x, y, width, height: the automatic crop rectangle,
// fractions of the uncropped output.
inline constexpr const char* kCropRectAuto = "CropRectAuto";
// Lists of nine numbers, 3x3 matrices row by row: the point tool's homography
// from the picture the perspective step receives to the uncropped output and
// back, in level-0 pixels; empty when no point tool is in force.
inline constexpr const char* kKeystoningUpdatedHomographyForward = "KeystoningUpdatedHomographyForward";
inline constexpr const char* kKeystoningUpdatedHomographyBackward = "KeystoningUpdatedHomographyBackward";
// Dictionary: the histogram of the render, when "HistogramActive" asked for one:
// a list of 256 counts for each of the four channels below.
inline constexpr const char* kHistogramData = "HistogramData";
inline constexpr const char* kHistogramRed = "Red";
inline constexpr const char* kHistogramGreen = "Green";
inline constexpr const char* kHistogramBlue = "Blue";
inline constexpr const char* kHistogramLuminance = "Luminance";

} // namespace Orvo::Keys
