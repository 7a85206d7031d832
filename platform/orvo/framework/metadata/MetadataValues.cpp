/*
 * Translates between named metadata keys and the EXIF and XMP entries behind them. A fixed table
 * maps each named key to one EXIF tag, up to two XMP properties and a kind that picks how text,
 * integers, reals, lens data and dates are converted. Reads try the EXIF tag first, then the XMP
 * properties in order, and return an invalid Value when none yields one. Keys absent from the
 * table are read as raw "<IFD>:<tag>" addresses, while writes and removals refuse them. Library
 * exceptions are caught and logged at each public entry.
 */
#include "metadata/MetadataValues.h"

#include "metadata/LensNames.h"
#include "metadata/MetadataLibrary.h"

#include "Orvo/Logging.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace Orvo {

namespace {

enum class Kind { Text, Integer, Real, LensInfo, Date };

struct KeyMapping {
    const char* key;
    const char* exifKey;
    const char* xmpKeys[2]; // read in order when the EXIF tag is missing; the first is kept in step
    Kind kind;
};

// LensModel is the only entry with a second XMP fallback; the nullptr slots elsewhere are skipped
// by both readers and removers.
const KeyMapping kMappings[] = {
    {Exif::kMetaDataMakerKey, "Exif.Image.Make", {"Xmp.tiff.Make", nullptr}, Kind::Text},
    {Exif::kMetaDataModelKey, "Exif.Image.Model", {"Xmp.tiff.Model", nullptr}, Kind::Text},
    {Exif::kMetaDataSoftwareKey, "Exif.Image.Software", {"Xmp.tiff.Software", nullptr}, Kind::Text},
    {Exif::kMetaDataDateTimeOriginalKey, "Exif.Photo.DateTimeOriginal", {"Xmp.exif.DateTimeOriginal", nullptr},
     Kind::Date},
    {Exif::kMetaDataLensMakeKey, "Exif.Photo.LensMake", {"Xmp.exifEX.LensMake", nullptr}, Kind::Text},
    {Exif::kMetaDataLensModelKey, "Exif.Photo.LensModel", {"Xmp.exifEX.LensModel", "Xmp.aux.Lens"}, Kind::Text},
    {Exif::kMetaDataOrientationKey, "Exif.Image.Orientation", {"Xmp.tiff.Orientation", nullptr}, Kind::Integer},
    {Exif::kMetaDataExifFocalPlaneResolutionUnitKey, "Exif.Photo.FocalPlaneResolutionUnit",
     {"Xmp.exif.FocalPlaneResolutionUnit", nullptr}, Kind::Integer},
    {Exif::kMetaDataExifFocalLengthIn35mmFilmKey, "Exif.Photo.FocalLengthIn35mmFilm",
     {"Xmp.exif.FocalLengthIn35mmFilm", nullptr}, Kind::Integer},
    {Exif::kMetaDataFocalLengthKey, "Exif.Photo.FocalLength", {"Xmp.exif.FocalLength", nullptr}, Kind::Real},
    {Exif::kMetaDataApertureKey, "Exif.Photo.FNumber", {"Xmp.exif.FNumber", nullptr}, Kind::Real},
    {Exif::kMetaDataExifFocalPlaneXResolutionKey, "Exif.Photo.FocalPlaneXResolution",
     {"Xmp.exif.FocalPlaneXResolution", nullptr}, Kind::Real},
    {Exif::kMetaDataExifFocalPlaneYResolutionKey, "Exif.Photo.FocalPlaneYResolution",
     {"Xmp.exif.FocalPlaneYResolution", nullptr}, Kind::Real},
    {Exif::kMetaDataOrvoLensInfoKey, "Exif.Photo.LensSpecification", {"Xmp.aux.LensInfo", nullptr}, Kind::LensInfo},
};

// A linear search by key. Returning nullptr makes reads treat the key as a raw tag address, and
// makes writes and removals refuse it.
const KeyMapping* findMapping(const std::string& key)
{
    for (const KeyMapping& mapping : kMappings) {
        if (key == mapping.key)
            return &mapping;
    }
    return nullptr;
}

// The whole text as a real.
bool parseRealText(const std::string& text, double* result)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Fails when nothing was consumed or characters trail the number, so "4.5mm" is rejected
    // rather than read as 4.5.
    if (end == text.c_str() || *end != '\0')
        return false;
    *result = value;
    return true;
}

// "50/1", "28/10" or "4.5"; false for anything else or a zero denominator.
bool parseRationalText(const std::string& text, double* result)
{
    // "28/10" splits at the slash into 28 and 10, giving 2.8. "5/0" fails. "1/2/3" also fails,
    // because "2/3" is not a whole real.
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos)
        return parseRealText(text, result);
    double numerator = 0.0;
    double denominator = 0.0;
    if (!parseRealText(text.substr(0, slash), &numerator) || !parseRealText(text.substr(slash + 1), &denominator) ||
        denominator == 0.0)
        return false;
    *result = numerator / denominator;
    return true;
}

// A rational component as a real; 0/0 (how EXIF writes "unknown") reads as 0.
bool componentAsReal(const Exiv2::Exifdatum& datum, long index, double* result)
{
    const Exiv2::TypeId type = datum.typeId();
    if (type == Exiv2::unsignedRational || type == Exiv2::signedRational) {
        const Exiv2::Rational rational = datum.toRational(index);
        // A nonzero numerator over zero is rejected instead of yielding infinity.
        if (rational.second == 0) {
            if (rational.first != 0)
                return false;
            *result = 0.0;
            return true;
        }
        *result = double(rational.first) / double(rational.second);
        return true;
    }
    // Text and opaque byte types have no numeric reading, so they fail here instead of reaching
    // toLong.
    if (type == Exiv2::asciiString || type == Exiv2::undefined || type == Exiv2::comment)
        return false;
    *result = double(datum.toLong(index));
    return true;
}

// "2021-07-14T10:11:12" (XMP) as the EXIF form "2021:07:14 10:11:12".
std::string exifDateFromXmp(const std::string& xmpDate)
{
    // Text shorter than 19 characters, or without a dash at 4 and 7 and a T at 10, passes
    // unchanged. Anything after the seconds, such as a time zone, is cut:
    // "2021-07-14T10:11:12+02:00" becomes "2021:07:14 10:11:12".
    if (xmpDate.size() < 19 || xmpDate[4] != '-' || xmpDate[7] != '-' || xmpDate[10] != 'T')
        return xmpDate;
    std::string date = xmpDate.substr(0, 19);
    date[4] = ':';
    date[7] = ':';
    date[10] = ' ';
    return date;
}

// Splits on whitespace, and each part may be a rational or a plain real. "24/1 70/1 28/10 28/10"
// gives [24, 70, 2.8, 2.8]. Any unparsable part, or a count other than four, gives an invalid
// Value.
Value lensInfoFromXmpText(const std::string& text)
{
    std::istringstream stream(text);
    ValueArray array;
    std::string part;
    while (stream >> part) {
        double real = 0.0;
        if (!parseRationalText(part, &real))
            return Value();
        array.Append(real);
    }
    return array.Count() == 4 ? Value(array) : Value();
}

Value fromExif(const Exiv2::Exifdatum& datum, Kind kind)
{
    // An entry without components counts as missing, so the caller goes on to the XMP fallbacks.
    if (datum.count() == 0)
        return Value();
    switch (kind) {
    case Kind::Text:
    case Kind::Date: {
        // Text that is blank after trimming counts as missing.
        const std::string text = trimmedMetadataText(datum.toString());
        return text.empty() ? Value() : Value(text);
    }
    case Kind::Integer: {
        double real = 0.0;
        // The value must lie in the 32-bit unsigned range. Rationals are truncated by the cast, so
        // 7/2 becomes 3.
        if (!componentAsReal(datum, 0, &real) || real < 0 || real > 4294967295.0)
            return Value();
        return Value(static_cast<long long>(real));
    }
    case Kind::Real: {
        double real = 0.0;
        if (!componentAsReal(datum, 0, &real))
            return Value();
        return Value(real);
    }
    case Kind::LensInfo: {
        // Exactly four components are needed, and one unreadable component discards the whole
        // array.
        if (datum.count() != 4)
            return Value();
        ValueArray array;
        for (long i = 0; i < 4; ++i) {
            double real = 0.0;
            if (!componentAsReal(datum, i, &real))
                return Value();
            array.Append(real);
        }
        return array;
    }
    }
    return Value();
}

Value fromXmp(const Exiv2::Xmpdatum& datum, Kind kind)
{
    // XMP values are text, so every kind is parsed from the trimmed string, and blank text counts
    // as missing.
    const std::string text = trimmedMetadataText(datum.toString());
    if (text.empty())
        return Value();
    switch (kind) {
    case Kind::Text:
        return text;
    case Kind::Date:
        return exifDateFromXmp(text);
    case Kind::Integer: {
        char* end = nullptr;
        const long long integer = std::strtoll(text.c_str(), &end, 10);
        // Only a complete, non-negative base-10 integer is accepted: "6" gives 6, while "6a" and
        // "-1" give nothing. Unlike the EXIF path, there is no upper bound here.
        return (*end == '\0' && integer >= 0) ? Value(integer) : Value();
    }
    case Kind::Real: {
        double real = 0.0;
        return parseRationalText(text, &real) ? Value(real) : Value();
    }
    case Kind::LensInfo:
        return lensInfoFromXmpText(text);
    }
    return Value();
}

// The closest unsigned rational with a power-of-ten denominator.
Exiv2::URational toURational(double value)
{
    // Negative values, NaN (caught by the negated comparison) and values beyond 32 bits collapse
    // to 0/1.
    if (!(value >= 0.0) || value > 4294967295.0)
        return Exiv2::URational(0, 1);
    std::uint32_t denominator = 1;
    // The denominator grows tenfold while the scaled value is not yet whole within a relative
    // tolerance, still fits 32 bits, and the denominator is below a million. 2.8 stops at 28/10,
    // while 1/3 runs to 333333/1000000.
    while (denominator < 1000000 && value * denominator * 10.0 <= 4294967295.0 &&
           std::fabs(value * denominator - std::round(value * denominator)) > 1e-9 * (value > 1.0 ? value : 1.0))
        denominator *= 10;
    return Exiv2::URational(static_cast<std::uint32_t>(std::llround(value * denominator)), denominator);
}

std::string rationalText(const Exiv2::URational& rational)
{
    // This "num/den" text is the form parseRationalText reads back.
    return std::to_string(rational.first) + "/" + std::to_string(rational.second);
}

// Raw tag of IFD0 ("0:<tag>") or IFD1 ("1:<tag>") as an array of its components.
Value readRawTag(const Exiv2::ExifData& exif, const std::string& key)
{
    const std::size_t colon = key.find(':');
    // The key must be digits, a colon, then digits: "0:271" reads tag 271 of the Image group. An
    // IFD other than 0 or 1, trailing text, or a tag beyond 16 bits gives an invalid Value.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= key.size())
        return Value();
    char* end = nullptr;
    const long ifd = std::strtol(key.c_str(), &end, 10);
    if (end != key.c_str() + colon)
        return Value();
    const long tag = std::strtol(key.c_str() + colon + 1, &end, 10);
    if (*end != '\0' || tag < 0 || tag > 0xFFFF)
        return Value();
    const char* group = ifd == 0 ? "Image" : ifd == 1 ? "Thumbnail" : nullptr;
    if (!group)
        return Value();
    // The first matching entry wins. ASCII text becomes a one-element array. Rationals and floats
    // become reals, with an unreadable rational stored as 0. Every other type becomes integers
    // through toLong.
    for (const Exiv2::Exifdatum& datum : exif) {
        if (datum.tag() != tag || datum.groupName() != group)
            continue;
        ValueArray array;
        const Exiv2::TypeId type = datum.typeId();
        if (type == Exiv2::asciiString) {
            array.Append(trimmedMetadataText(datum.toString()));
            return array;
        }
        for (long i = 0; i < datum.count(); ++i) {
            if (type == Exiv2::unsignedRational || type == Exiv2::signedRational || type == Exiv2::tiffFloat ||
                type == Exiv2::tiffDouble) {
                double real = 0.0;
                if (type == Exiv2::tiffFloat || type == Exiv2::tiffDouble)
                    real = datum.toFloat(i);
                else if (!componentAsReal(datum, i, &real))
                    real = 0.0;
                array.Append(real);
            } else {
                array.Append(static_cast<long long>(datum.toLong(i)));
            }
        }
        return array;
    }
    return Value();
}

void setXmpCounterpart(Exif::Data& data, const KeyMapping& mapping, const std::string& text)
{
    if (!mapping.xmpKeys[0])
        return;
    const Exiv2::XmpKey key(mapping.xmpKeys[0]);
    // Only a property the XMP already holds is updated, so a write never adds XMP the data lacked.
    // The flag makes the save path re-encode the packet instead of reusing the original one.
    if (data.xmp.findKey(key) == data.xmp.end())
        return;
    data.xmp[mapping.xmpKeys[0]] = text;
    data.xmpModified = true;
}

bool writeValue(Exif::Data& data, const KeyMapping& mapping, const Value& value)
{
    switch (mapping.kind) {
    case Kind::Text:
    case Kind::Date: {
        bool ok = false;
        const std::string text = value.AsString(&ok);
        if (!ok)
            return false;
        data.exif[mapping.exifKey] = text;
        setXmpCounterpart(data, mapping, text);
        return true;
    }
    case Kind::Integer: {
        bool ok = false;
        unsigned int integer = value.AsUnsignedInt(&ok);
        // Values above 16 bits are refused, since the tags are stored as 16-bit shorts. After
        // that, an orientation outside 1–8 is replaced rather than refused.
        if (!ok || integer > 0xFFFF)
            return false;
        if (std::string(mapping.key) == Exif::kMetaDataOrientationKey && (integer < 1 || integer > 8))
            integer = 1; // "none": the picture is stored the way it is shown
        data.exif[mapping.exifKey] = static_cast<std::uint16_t>(integer);
        setXmpCounterpart(data, mapping, std::to_string(integer));
        return true;
    }
    case Kind::Real: {
        bool ok = false;
        const double real = value.AsDouble(&ok);
        // Negative and NaN values are refused. EXIF and XMP get the same rational, so 2.8 is
        // written as 28/10 to both.
        if (!ok || !(real >= 0.0))
            return false;
        const Exiv2::URational rational = toURational(real);
        data.exif[mapping.exifKey] = rational;
        setXmpCounterpart(data, mapping, rationalText(rational));
        return true;
    }
    case Kind::LensInfo: {
        const ValueArray& array = value.AsValueArray();
        if (array.Count() != 4)
            return false;
        Exiv2::URationalValue rationals;
        std::string xmpText;
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            const double real = array[i].AsDouble(&ok);
            if (!ok || !(real >= 0.0))
                return false;
            // Four rationals and a space-separated XMP text are built together, e.g. [24, 70, 2.8,
            // 4] gives "24/1 70/1 28/10 4/1", which lensInfoFromXmpText reads back. A bad element
            // returns before anything is stored.
            rationals.value_.push_back(toURational(real));
            xmpText += (i ? " " : "") + rationalText(rationals.value_.back());
        }
        data.exif[mapping.exifKey].setValue(&rationals);
        setXmpCounterpart(data, mapping, xmpText);
        return true;
    }
    }
    return false;
}

} // namespace

std::string trimmedMetadataText(std::string text)
{
    // Trailing NULs and spaces are dropped, but only leading spaces. Text made only of padding
    // becomes empty, which the readers treat as missing.
    while (!text.empty() && (text.back() == '\0' || text.back() == ' '))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && text[start] == ' ')
        ++start;
    return text.substr(start);
}

Value readMetadataValue(const Exif::Data& data, const std::string& key)
{
    ensureMetadataLibrary();
    // Lens names are answered from lensNamesOf as an array of names, before the table is
    // consulted.
    if (key == Exif::kMetaDataOrvoLensNamesKey) {
        ValueArray names;
        for (const std::string& name : lensNamesOf(data))
            names.Append(name);
        return names;
    }
    // Exceptions from key construction or conversion are logged and turned into an invalid Value,
    // so they never reach the caller.
    try {
        const KeyMapping* mapping = findMapping(key);
        if (!mapping)
            return readRawTag(data.exif, key);
        const auto exifEntry = data.exif.findKey(Exiv2::ExifKey(mapping->exifKey));
        // An EXIF entry that exists but fails conversion does not end the search; the XMP
        // properties are tried next in table order.
        if (exifEntry != data.exif.end()) {
            const Value value = fromExif(*exifEntry, mapping->kind);
            if (value.IsValid())
                return value;
        }
        for (const char* xmpKey : mapping->xmpKeys) {
            if (!xmpKey)
                continue;
            const auto xmpEntry = data.xmp.findKey(Exiv2::XmpKey(xmpKey));
            if (xmpEntry != data.xmp.end()) {
                const Value value = fromXmp(*xmpEntry, mapping->kind);
                if (value.IsValid())
                    return value;
            }
        }
    } catch (const std::exception& error) {
        Log(kLogLevelWarning, "Metadata", "reading %s failed: %s", key.c_str(), error.what());
    }
    return Value();
}

bool writeMetadataValue(Exif::Data& data, const std::string& key, const Value& value)
{
    ensureMetadataLibrary();
    const KeyMapping* mapping = findMapping(key);
    // Raw tag addresses have no mapping and are refused. False also covers a value of the wrong
    // type and a logged exception.
    if (!mapping)
        return false;
    try {
        return writeValue(data, *mapping, value);
    } catch (const std::exception& error) {
        Log(kLogLevelWarning, "Metadata", "writing %s failed: %s", key.c_str(), error.what());
        return false;
    }
}

bool removeMetadataValue(Exif::Data& data, const std::string& key)
{
    ensureMetadataLibrary();
    const KeyMapping* mapping = findMapping(key);
    if (!mapping)
        return false;
    try {
        // Erases the EXIF tag and every listed XMP property. The result is true when any of them
        // existed, and false when none did.
        bool removed = false;
        auto exifEntry = data.exif.findKey(Exiv2::ExifKey(mapping->exifKey));
        if (exifEntry != data.exif.end()) {
            data.exif.erase(exifEntry);
            removed = true;
        }
        for (const char* xmpKey : mapping->xmpKeys) {
            if (!xmpKey)
                continue;
            auto xmpEntry = data.xmp.findKey(Exiv2::XmpKey(xmpKey));
            if (xmpEntry != data.xmp.end()) {
                data.xmp.erase(xmpEntry);
                data.xmpModified = true;
                removed = true;
            }
        }
        return removed;
    } catch (const std::exception& error) {
        Log(kLogLevelWarning, "Metadata", "removing %s failed: %s", key.c_str(), error.what());
        return false;
    }
}

} // namespace Orvo
