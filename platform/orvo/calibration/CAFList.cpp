/*
 * Wraps a calibration list database behind CAFList: LoadDB opens it, UnloadDB closes it, and the
 * query methods read it through m_data. Only GetMatchingModules checks that the list is open
 * before querying; GetVersion, GetModuleInfo and IsProfileOutOfDate pass straight to the list.
 * ParseCAFId and NormalizeCAFId only work on the id text and never touch the list. Row fields
 * reach callers as a Dictionary built by rowInfo.
 */
#include "Orvo/CAFList.h"

#include "ExifLens.h"
#include "ListDatabase.h"
#include "ModuleId.h"
#include "Orvo/Exif.h"
#include "Orvo/Logging.h"

#include <cstring>

namespace Orvo {

struct CAFList::Data {
    Calibration::ListDatabase list;
};

namespace {

// Info keys of a list row; "cid" is the module file's id.
Dictionary rowInfo(const Calibration::ListModuleRow& row)
{
    Dictionary info;
    info.SetValueForKey("cid", Value(row.cid.c_str()));
    info.SetValueForKey("name", Value(row.name.c_str()));
    info.SetValueForKey("body", Value(row.body));
    info.SetValueForKey("fmin", Value(row.fmin));
    info.SetValueForKey("fmax", Value(row.fmax));
    info.SetValueForKey("amin", Value(row.amin));
    info.SetValueForKey("amax", Value(row.amax));
    info.SetValueForKey("lens_id", Value(row.lensId));
    info.SetValueForKey("lens_name", Value(row.lensName.c_str()));
    info.SetValueForKey("bridge", Value(row.bridge));
    info.SetValueForKey("raw_only", Value(row.rawOnly));
    info.SetValueForKey("rgb_only", Value(row.rgbOnly));
    return info;
}

} // namespace

// m_data is allocated here, so every method can reach the list without a null check.
CAFList::CAFList(const std::string& name) : m_name(name), m_data(new Data) {}

CAFList::~CAFList() = default;

bool CAFList::LoadDB(const std::string& path)
{
    std::string error;
    // open reports failure through error, which is logged with this list's name before returning
    // false.
    if (m_data->list.open(path, error))
        return true;
    Log(kLogLevelWarning, "Calibration", "list %s: %s", m_name.c_str(), error.c_str());
    return false;
}

void CAFList::UnloadDB()
{
    m_data->list.close();
}

bool CAFList::IsLoaded() const
{
    return m_data->list.isOpen();
}

std::string CAFList::GetVersion() const
{
    return m_data->list.version();
}

bool CAFList::GetMatchingModules(const Exif* exif, std::vector<std::string>* moduleIds) const
{
    // Cleared first, so a false return never leaves ids from an earlier call.
    if (moduleIds)
        moduleIds->clear();
    if (!exif || !m_data->list.isOpen())
        return false;
    const Calibration::PictureLens lens = pictureLensOf(*exif);
    // A lens without make, model or a positive focal length cannot be matched; for example, a
    // focal length of 0.0 gives false with no ids.
    if (lens.make.empty() || lens.model.empty() || lens.focalLength <= 0.0)
        return false;
    // With a null moduleIds the call only reports whether the picture could be matched, and
    // matchModules is not run.
    if (moduleIds)
        *moduleIds = Calibration::matchModules(m_data->list, lens);
    return true;
}

Dictionary CAFList::GetModuleInfo(const std::string& moduleId) const
{
    Calibration::ListModuleRow row;
    // An unknown id gives an empty Dictionary, never a partial one.
    return m_data->list.moduleRowForId(moduleId, row) ? rowInfo(row) : Dictionary();
}

bool CAFList::IsProfileOutOfDate(const std::string& moduleId) const
{
    Calibration::ModuleIdParts parts;
    std::string newestText;
    unsigned newestVersion = 0;
    // True only when the id parses, the list knows a revision for its number, and that revision is
    // newer; any failed step reads as not out of date.
    return Calibration::parseModuleId(moduleId, parts) &&
           m_data->list.newestRevision(parts.number, newestText, newestVersion) &&
           Calibration::isNewerRevision(newestText, newestVersion, parts.text, parts.version);
}

bool CAFList::ParseCAFId(const std::string& moduleId, unsigned int* moduleNumber, char* textPart,
                         std::size_t textPartCapacity, unsigned int* version)
{
    Calibration::ModuleIdParts parts;
    // The text must fit with its terminator: with capacity 5, at most 4 characters pass. With a
    // null textPart, capacity is ignored.
    const bool parsed = Calibration::parseModuleId(moduleId, parts) &&
                        (!textPart || parts.text.size() < textPartCapacity);
    // Numbers are zeroed when parsing fails.
    if (moduleNumber)
        *moduleNumber = parsed ? parts.number : 0;
    if (version)
        *version = parsed ? parts.version : 0;
    if (textPart && textPartCapacity > 0) {
        const std::string text = parsed ? parts.text : std::string();
        // On failure an empty string is copied, writing only the terminator, so any textPart with
        // capacity above zero ends up terminated.
        std::memcpy(textPart, text.c_str(), text.size() + 1);
    }
    return parsed;
}

std::string CAFList::NormalizeCAFId(const std::string& moduleId)
{
    return Calibration::normalizeModuleId(moduleId);
}

} // namespace Orvo
