#pragma once

#include "Orvo/Dictionary.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Orvo {

class Exif;

// The calibration-module list database: which module fits which camera body
// and lens, its version, and module id parsing.
class ORVO_FRAMEWORK_API CAFList {
public:
    // `name` only labels the list in log lines; it may be empty.
    explicit CAFList(const std::string& name);
    ~CAFList();
    CAFList(const CAFList&) = delete;
    CAFList& operator=(const CAFList&) = delete;

    // Opens the list database file (read only); false when it cannot be
    // read or has not the list's tables.
    bool LoadDB(const std::string& path);
    void UnloadDB();
    bool IsLoaded() const;
    // The list's version text ("10.0.0.1"); empty when nothing is loaded.
    std::string GetVersion() const;

    // Ids of the modules that fit the camera body and lens of the metadata,
    // best first. False when nothing is loaded or the metadata lack what
    // matching needs; `moduleIds` is then empty.
    bool GetMatchingModules(const Exif* exif, std::vector<std::string>* moduleIds) const;
    // Information about a module id: at least "cid", the id of the module
    // file to install for it. Empty when unknown.
    Dictionary GetModuleInfo(const std::string& moduleId) const;
    // Whether the list knows a newer version of the module than `moduleId`.
    bool IsProfileOutOfDate(const std::string& moduleId) const;

    // Splits a module id ("C1576a_000") into its module number (1576), text
    // part ("a", written with its terminating zero into `textPart`, at most
    // `textPartCapacity` bytes) and version (0). False for a malformed id;
    // the outputs are then zero and empty.
    static bool ParseCAFId(const std::string& moduleId, unsigned int* moduleNumber, char* textPart,
                           std::size_t textPartCapacity, unsigned int* version);
    // The id in its canonical spelling; empty for a malformed id.
    static std::string NormalizeCAFId(const std::string& moduleId);

    struct Data;

private:
    std::string m_name;
    std::unique_ptr<Data> m_data;
};

} // namespace Orvo
