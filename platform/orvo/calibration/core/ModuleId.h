// Calibration module ids: "C" + module number + text part + "_" + version,
// for example "C15515a_000". The module number names one lens calibration,
// the text part and the version tell its revisions apart. A matching id may
// carry the list row of the camera body it was matched for, as "@" + row id
// ("C15515a_000@12"); the module itself is the same.
#pragma once

#include <string>

namespace Orvo {
namespace Calibration {

struct ModuleIdParts
{
    unsigned number = 0;
    std::string text;
    unsigned version = 0;
    long long bodyRow = -1; // -1: no body qualifier
};

// Accepts the id in any letter case and with a version of any width.
bool parseModuleId(const std::string& id, ModuleIdParts& parts);

// "C" + number + lower-case text + "_" + version in three digits (+ "@" + row);
// empty when the id does not parse.
std::string normalizeModuleId(const std::string& id);
std::string formatModuleId(const ModuleIdParts& parts);

} // namespace Calibration
} // namespace Orvo
