#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace OrvoTest {

// A second reader and writer of metadata: the exiftool program.
bool hasMetadataTool();

// Every tag of a file as "Group:Name" -> value (numbers unformatted),
// e.g. "IFD0:Orientation" -> "6", "XMP-dc:Title" -> "Tower"; `options` as
// exiftool takes them ("-FixBase": maker notes read where their moved
// offsets lead, as the tool finds them).
std::map<std::string, std::string> readTags(const std::string& path, const std::vector<std::string>& options = {});

// The named tags of every group of a file as "Group:Name" -> value as a person reads it (units
// named: "ResolutionUnit" -> "inches"); `names` as exiftool takes them ("XResolution").
std::map<std::string, std::string> readPrintedTags(const std::string& path, const std::vector<std::string>& names);

// What exiftool's validation of a file warns of, each warning once ("Missing required JPEG IFD0
// tag 0x011a XResolution", "[minor] ...").
std::set<std::string> validationWarnings(const std::string& path);

// The validation warnings of the file at `path` that are not among `before` (those its source
// drew, and any a save may gain): what a save of the source gained.
std::set<std::string> validationWarningsGained(const std::set<std::string>& before, const std::string& path);

// How many bytes the EXIF data of a file state their maker note has; 0 when they have none.
std::size_t statedMakerNoteBytes(const std::string& path);

// Writes tags into a file in place; `assignments` as exiftool takes them
// ("-Make=Canon", "-Orientation#=6", "-ICC_Profile<=profile.icc").
bool writeTags(const std::string& path, const std::vector<std::string>& assignments);

// The file's embedded ICC profile, byte for byte (empty when none).
std::vector<unsigned char> readIccProfile(const std::string& path);

// A valid ICC profile (sRGB) made by the colour-management library; it
// carries its time of creation, so two calls may differ.
std::vector<unsigned char> makeIccProfile();

} // namespace OrvoTest
