#pragma once

#include <cmath>

// The engine parameters the horizon correction writes.
namespace HorizonKey {

constexpr char KeystoningActive[] = "KeystoningActive";
constexpr char HorizonActive[] = "KeystoningHorizonActive";
constexpr char OutputImageMaxSize[] = "OutputImageMaxSize";
constexpr char Horizon[] = "KeystoningHorizon";
constexpr char KeepCenter[] = "KeystoningKeepCenter";
constexpr char PreviousHomographyBackward[] = "KeystoningPreviousHomographyBackward";
constexpr char ChangedByTool[] = "HorizonChangedByTool";
constexpr char ChangedBySlider[] = "HorizonChangedBySlider";

} // namespace HorizonKey

// The angle as the panel shows it: rounded half up to one decimal.
inline double toOneDecimal(double degrees)
{
    return std::floor(degrees * 10 + 0.5) / 10;
}
