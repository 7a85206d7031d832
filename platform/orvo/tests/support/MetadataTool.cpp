/*
 * Runs the exiftool program for tests and turns its text output into maps and sets. Each helper
 * builds an argument list, runs it through runProgram with no shell, and reads standard output
 * line by line. readTags (raw numbers through -n) and readPrintedTags (named tags, printed for
 * people) both parse through tagsOf. makeIccProfile builds its profile with Little CMS rather than
 * exiftool.
 */
#include "support/MetadataTool.h"

#include "support/TestFiles.h"

#include <lcms2.h>

#include <sstream>

namespace OrvoTest {

bool hasMetadataTool()
{
    return hasProgram("exiftool");
}

namespace {

std::map<std::string, std::string> tagsOf(std::vector<std::string> arguments, const std::string& path)
{
    std::map<std::string, std::string> tags;
    // -a keeps duplicate tags, -G1 puts each tag's group in brackets at the start of its line, and
    // -s prints tag names rather than descriptions; the file path comes after the caller's
    // options.
    arguments.insert(arguments.begin(), {"exiftool", "-a", "-G1", "-s"});
    arguments.push_back(path);
    const ProgramResult result = runProgram(arguments);
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line)) {
        // "[IFD0]          Orientation                     : 6"
        const std::size_t close = line.find(']');
        const std::size_t colon = line.find(" : ");
        // Lines without a bracketed group or the " : " separator, such as blank lines or tool
        // messages, are skipped.
        if (line.empty() || line[0] != '[' || close == std::string::npos || colon == std::string::npos)
            continue;
        // For "[IFD0]          Orientation                     : 6" this gives group "IFD0", the
        // name "Orientation" once its padding is trimmed, and the value "6", stored under
        // "IFD0:Orientation".
        const std::string group = line.substr(1, close - 1);
        std::string name = line.substr(close + 1, colon - close - 1);
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        // emplace keeps the first value when a key repeats, so a later duplicate of a tag in the
        // same group is dropped.
        tags.emplace(group + ":" + name, line.substr(colon + 3));
    }
    return tags;
}

} // namespace

std::map<std::string, std::string> readTags(const std::string& path, const std::vector<std::string>& options)
{
    std::vector<std::string> arguments = options;
    arguments.push_back("-n");
    return tagsOf(arguments, path);
}

std::map<std::string, std::string> readPrintedTags(const std::string& path, const std::vector<std::string>& names)
{
    std::vector<std::string> arguments;
    for (const std::string& name : names)
        arguments.push_back("-" + name);
    return tagsOf(arguments, path);
}

std::set<std::string> validationWarnings(const std::string& path)
{
    // Only lines that start with "Warning" count, and only the text after " : " is kept, so a
    // warning printed twice becomes one set element.
    const ProgramResult result = runProgram({"exiftool", "-validate", "-warning", "-a", "-s", path});
    std::set<std::string> warnings;
    std::istringstream lines(result.output);
    std::string line;
    const std::string prefix = "Warning";
    while (std::getline(lines, line)) {
        // "Warning                         : Missing required JPEG IFD0 tag 0x011a XResolution"
        const std::size_t colon = line.find(" : ");
        if (line.rfind(prefix, 0) == 0 && colon != std::string::npos)
            warnings.insert(line.substr(colon + 3));
    }
    return warnings;
}

std::set<std::string> validationWarningsGained(const std::set<std::string>& before, const std::string& path)
{
    std::set<std::string> gained;
    for (const std::string& warning : validationWarnings(path)) {
        // Warnings the source file already drew are ignored; an empty result means the save added
        // none.
        if (before.count(warning) == 0)
            gained.insert(warning);
    }
    return gained;
}

std::size_t statedMakerNoteBytes(const std::string& path)
{
    // "  | |     - Tag 0x927c (3298 bytes, undef[3298])"
    const ProgramResult result = runProgram({"exiftool", "-v2", path});
    const std::string entry = "- Tag 0x927c (";
    const std::size_t at = result.output.find(entry);
    // stoul reads the digits after the parenthesis and stops at the space, so the example gives
    // 3298; only the first such entry is read.
    return at == std::string::npos ? 0 : std::stoul(result.output.substr(at + entry.size()));
}

bool writeTags(const std::string& path, const std::vector<std::string>& assignments)
{
    std::vector<std::string> arguments = {"exiftool", "-q", "-overwrite_original"};
    arguments.insert(arguments.end(), assignments.begin(), assignments.end());
    arguments.push_back(path);
    return runProgram(arguments).exitCode == 0;
}

std::vector<unsigned char> readIccProfile(const std::string& path)
{
    const ProgramResult result = runProgram({"exiftool", "-b", "-ICC_Profile", path});
    // -b prints the profile's raw bytes to standard output, and runProgram captures them
    // unchanged; with no profile the output is empty.
    return std::vector<unsigned char>(result.output.begin(), result.output.end());
}

std::vector<unsigned char> makeIccProfile()
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    // The first save, with a null buffer, only reports the profile's size, so the vector can be
    // sized before the second save fills it.
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<unsigned char> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

} // namespace OrvoTest
