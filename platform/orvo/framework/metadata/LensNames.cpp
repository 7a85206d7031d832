/*
 * Gathers every name the picture's metadata gives its lens into one list: the standard EXIF lens
 * tag, two XMP properties, then the maker-note lens tags. Each source is read inside its own try
 * block and a failure is only logged, so an exception skips that source and keeps the names found
 * so far. addPrinted splits the library's printed value on " | ", and addName trims each piece and
 * drops empty or repeated ones, so the list keeps the order in which names were first seen.
 */
#include "metadata/LensNames.h"

#include "metadata/MetadataValues.h"

#include "Orvo/Logging.h"

#include <exiv2/easyaccess.hpp>

#include <algorithm>

namespace Orvo {

namespace {

// These are read after the standard EXIF tag and before any maker tag, and their values are taken
// as plain text rather than printed by the library.
const char* const kXmpLensKeys[] = {"Xmp.exifEX.LensModel", "Xmp.aux.Lens"};

// Makers' lens tags: texts, or numbers the library knows the lenses of.
const char* const kMakerLensKeys[] = {
    "Exif.Canon.LensModel",         "Exif.CanonCs.LensType",        "Exif.NikonLd1.LensIDNumber",
    "Exif.NikonLd2.LensIDNumber",   "Exif.NikonLd3.LensIDNumber",   "Exif.OlympusEq.LensModel",
    "Exif.OlympusEq.LensType",      "Exif.Panasonic.LensType",      "Exif.Pentax.LensType",
    "Exif.PentaxDng.LensType",      "Exif.Minolta.LensID",          "Exif.Sony1.LensID",
    "Exif.Sony2.LensID",            "Exif.SonyMinolta.LensID",      "Exif.Samsung2.LensType",
};

void addName(std::vector<std::string>& names, const std::string& text)
{
    const std::string name = trimmedMetadataText(text);
    // A name that is empty after trimming, or already given by an earlier source, is skipped, so
    // the earlier source keeps its place.
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

// Where a lens number stands for several lenses, the library prints them all,
// separated by " | "; each is a name of its own.
void addPrinted(std::vector<std::string>& names, const Exiv2::ExifData& exif, Exiv2::ExifData::const_iterator datum)
{
    if (datum == exif.end() || datum->count() == 0)
        return;
    const std::string printed = datum->print(&exif);
    const std::string separator = " | ";
    size_t start = 0;
    // Example: "A | B | C" adds "A" and "B" in the loop and the tail "C" after it; text without
    // the separator is added whole by the last call.
    for (size_t end = printed.find(separator); end != std::string::npos; end = printed.find(separator, start)) {
        addName(names, printed.substr(start, end - start));
        start = end + separator.size();
    }
    addName(names, printed.substr(start));
}

} // namespace

std::vector<std::string> lensNamesOf(const Exif::Data& data)
{
    std::vector<std::string> names;
    // Each source on its own: a damaged maker note loses only what it holds.
    try {
        addPrinted(names, data.exif, data.exif.findKey(Exiv2::ExifKey("Exif.Photo.LensModel")));
    } catch (const std::exception& error) {
        Log(kLogLevelWarning, "Metadata", "reading the lens tag failed: %s", error.what());
    }
    for (const char* key : kXmpLensKeys) {
        try {
            const auto datum = data.xmp.findKey(Exiv2::XmpKey(key));
            if (datum != data.xmp.end())
                addName(names, datum->toString());
        } catch (const std::exception& error) {
            Log(kLogLevelWarning, "Metadata", "reading %s failed: %s", key, error.what());
        }
    }
    try {
        // The library's own choice of lens tag comes first. All maker keys share one try block, so
        // an exception on one key ends the loop for every later key.
        addPrinted(names, data.exif, Exiv2::lensName(data.exif));
        for (const char* key : kMakerLensKeys)
            addPrinted(names, data.exif, data.exif.findKey(Exiv2::ExifKey(key)));
    } catch (const std::exception& error) {
        Log(kLogLevelWarning, "Metadata", "reading the maker note's lens failed: %s", error.what());
    }
    return names;
}

} // namespace Orvo
