#pragma once

// The engine parameters of the volume correction.
namespace AnamorphosisKey {

constexpr char Active[] = "AnamorphosisActive";
constexpr char Type[] = "AnamorphosisType";
constexpr char Horizontal[] = "AnamorphosisHorizontal";
constexpr char Vertical[] = "AnamorphosisVertical";
constexpr char Radial[] = "AnamorphosisRadial";

} // namespace AnamorphosisKey
