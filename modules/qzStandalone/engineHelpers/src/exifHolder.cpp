/*
 * ExifHolder owns an engine Exif object, created in its default constructor and released in its
 * destructor. The XMP constructor runs each kXmpTags pattern over the text, converts the first
 * match by its Capture kind and stores the result under the tag's EXIF key. It then attaches an
 * ICC profile when bytes are given.
 */
#include "engineHelpers/CEutils.h"

#include "Orvo/ColorSpace.h"
#include "Orvo/Exif.h"

#include <QRegularExpression>

namespace {

// How a match's captured groups become a value: a quotient of two integers, a single integer or
// the text itself.
enum class Capture { Quotient, Integer, Text };

struct XmpTag
{
    const char* pattern;
    const char* key;
    Capture capture;
};

// Quotient patterns capture two groups (numerator, denominator); the other patterns capture one.
const XmpTag kXmpTags[] = {
    {R"(<exif:FocalLength>(\d+)/(\d+)</exif:FocalLength>)", Orvo::Exif::kMetaDataFocalLengthKey, Capture::Quotient},
    {R"(<exif:FNumber>(\d+)/(\d+)</exif:FNumber>)", Orvo::Exif::kMetaDataApertureKey, Capture::Quotient},
    {R"(<tiff:Make>([\S\s]+)</tiff:Make>)", Orvo::Exif::kMetaDataMakerKey, Capture::Text},
    {R"(<tiff:Model>([\S\s]+)</tiff:Model>)", Orvo::Exif::kMetaDataModelKey, Capture::Text},
    {R"(<exif:FocalPlaneXResolution>(\d+)/(\d+)</exif:FocalPlaneXResolution>)",
     Orvo::Exif::kMetaDataExifFocalPlaneXResolutionKey, Capture::Quotient},
    {R"(<exif:FocalPlaneYResolution>(\d+)/(\d+)</exif:FocalPlaneYResolution>)",
     Orvo::Exif::kMetaDataExifFocalPlaneYResolutionKey, Capture::Quotient},
    {R"(<exif:FocalPlaneResolutionUnit>(\d+)</exif:FocalPlaneResolutionUnit>)",
     Orvo::Exif::kMetaDataExifFocalPlaneResolutionUnitKey, Capture::Integer},
    {R"(<exif:FocalLengthIn35mmFilm>(\d+)</exif:FocalLengthIn35mmFilm>)",
     Orvo::Exif::kMetaDataExifFocalLengthIn35mmFilmKey, Capture::Integer},
};

// The value a matched tag stands for; invalid when a number does not parse
// (or a quotient has no denominator).
Orvo::Value tagValue(const QRegularExpressionMatch& match, Capture capture)
{
    bool firstOk = false;
    bool secondOk = false;
    switch (capture) {
    case Capture::Text: return Orvo::Value(match.captured(1).toUtf8().constData());
    case Capture::Integer: {
        const int number = match.captured(1).toInt(&firstOk);
        return firstOk ? Orvo::Value(number) : Orvo::Value();
    }
    case Capture::Quotient: {
        // Both parts are parsed as unsigned integers, so a minus sign fails the match's
        // conversion. "240/10" gives 24.0, and "28/10" gives 2.8.
        const double numerator = match.captured(1).toUInt(&firstOk);
        const double denominator = match.captured(2).toUInt(&secondOk);
        if (!firstOk || !secondOk || denominator == 0)
            return Orvo::Value();
        return Orvo::Value(numerator / denominator);
    }
    }
    return Orvo::Value();
}

} // namespace

ExifHolder::ExifHolder() : m_exif(new Orvo::Exif())
{
}

ExifHolder::ExifHolder(const QString& xmp, const QByteArray& iccProfile) : ExifHolder()
{
    for (const XmpTag& tag : kXmpTags) {
        // Only the first match of each pattern is used. A tag with no match or an invalid value
        // leaves its key unset.
        const QRegularExpressionMatch match = QRegularExpression(tag.pattern).match(xmp);
        if (!match.hasMatch())
            continue;
        const Orvo::Value value = tagValue(match, tag.capture);
        if (value.IsValid())
            m_exif->SetValue(tag.key, value);
    }
    if (!iccProfile.isEmpty()) {
        // Release drops the reference this constructor created with new, after the profile has
        // been handed to the Exif object.
        Orvo::ColorSpace* profile = new Orvo::ColorSpace(iccProfile.constData(), static_cast<size_t>(iccProfile.size()));
        m_exif->SetICCProfile(profile);
        profile->Release();
    }
}

ExifHolder::~ExifHolder()
{
    m_exif->Release();
}
