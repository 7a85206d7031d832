#pragma once

#include <map>
#include <string>
#include <vector>

namespace OrvoTest {

// A second reader and writer of metadata: the exiftool program.
bool hasMetadataTool();

// Every tag of a file as "Group:Name" -> value (numbers unformatted),
// e.g. "IFD0:Orientation" -> "6", "XMP-dc:Title" -> "Tower".
std::map<std::string, std::string> readTags(const std::string& path);

// Writes tags into a file in place; `assignments` as exiftool takes them
// ("-Make=Canon", "-Orientation#=6", "-ICC_Profile<=profile.icc").
bool writeTags(const std::string& path, const std::vector<std::string>& assignments);

// The file's embedded ICC profile, byte for byte (empty when none).
std::vector<unsigned char> readIccProfile(const std::string& path);

// A valid ICC profile (sRGB) made by the colour-management library; it
// carries its time of creation, so two calls may differ.
std::vector<unsigned char> makeIccProfile();

} // namespace OrvoTest
