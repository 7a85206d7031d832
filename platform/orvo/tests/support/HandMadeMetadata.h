#pragma once

#include <vector>

namespace OrvoTest {

// Metadata blocks written byte by byte, as cameras and other programs leave them.

// The EXIF data (a little-endian TIFF structure, as an APP1 segment carries it after
// "Exif\0\0") of a Canon PowerShot SX60 HS picture taken at 3.8 mm with its 3.8-247 mm lens:
// a maker note with the camera settings (focal lengths in FocalUnits of 100 per mm), the focal
// length, the image type and firmware, ended by Canon's footer that states where the maker note
// was written. With a `baseShift` the maker note's offsets count from a base that many bytes
// away from the real one, as a program leaves them that moved the maker note without mending
// them: -128 puts the maker note 128 bytes before the place its offsets and footer state. Other
// EXIF bytes follow the maker note, as in a camera's file.
std::vector<unsigned char> canonExif(int baseShift);

// Photoshop image resources (as an APP13 segment carries them after "Photoshop 3.0\0") with an
// IPTC block: times stated without a zone (local times) and with one, and their dates.
std::vector<unsigned char> iptcResourcesWithTimes();

} // namespace OrvoTest
