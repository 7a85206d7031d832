/*
 * Plain string constants naming the perspective correction's engine parameters: its on/off switch
 * and tool mode, the centre, scale and size values sent with each apply, the four slider values,
 * the two changed-by flags and the two updated homographies that come back after a render.
 */
#pragma once

// The engine parameters of the perspective correction.
namespace KeystoningKey {

constexpr char Active[] = "KeystoningActive";
constexpr char Mode[] = "KeystoningMode";
constexpr char KeepCenter[] = "KeystoningKeepCenter";
constexpr char Scale[] = "KeystoningScale";
constexpr char OutputImageMaxSize[] = "OutputImageMaxSize";
constexpr char PreviousHomographyBackward[] = "KeystoningPreviousHomographyBackward";
constexpr char UpDown[] = "KeystoningUpDown";
constexpr char LeftRight[] = "KeystoningLeftRight";
constexpr char HVRatio[] = "KeystoningHVRatio";
constexpr char BlendingIntensity[] = "KeystoningBlendingIntensity";
constexpr char ChangedByTool[] = "KeystoningChangedByTool";
constexpr char ChangedBySlider[] = "KeystoningChangedBySlider";
constexpr char UpdatedHomographyForward[] = "KeystoningUpdatedHomographyForward";
constexpr char UpdatedHomographyBackward[] = "KeystoningUpdatedHomographyBackward";

} // namespace KeystoningKey
