#pragma once

#include "Orvo/Dictionary.h"
#include "Orvo/FileFormat.h"
#include "Orvo/Object.h"
#include "Orvo/Status.h"

#include <memory>
#include <string>

namespace Orvo {

class ColorSpace;

// The metadata of a picture: EXIF (with the maker note when asked), XMP,
// IPTC and the ICC profile. Values are read and written under the keys
// below; a key of the form "<IFD number>:<tag number>" ("0:258") reads the
// raw tag of IFD0 (0) or IFD1 (1) as an array.
class ORVO_FRAMEWORK_API Exif : public Object {
public:
    // Texts.
    static constexpr const char* kMetaDataMakerKey = "Make";
    static constexpr const char* kMetaDataModelKey = "Model";
    static constexpr const char* kMetaDataSoftwareKey = "Software";
    static constexpr const char* kMetaDataDateTimeOriginalKey = "DateTimeOriginal";
    static constexpr const char* kMetaDataLensMakeKey = "LensMake";
    static constexpr const char* kMetaDataLensModelKey = "LensModel";
    // Integers. Orientation is the EXIF code 1..8; 0 written means "none"
    // and is saved as 1 (top-left).
    static constexpr const char* kMetaDataOrientationKey = "Orientation";
    static constexpr const char* kMetaDataExifFocalPlaneResolutionUnitKey = "FocalPlaneResolutionUnit";
    static constexpr const char* kMetaDataExifFocalLengthIn35mmFilmKey = "FocalLengthIn35mmFilm";
    // Reals.
    static constexpr const char* kMetaDataFocalLengthKey = "FocalLength";
    static constexpr const char* kMetaDataApertureKey = "FNumber";
    static constexpr const char* kMetaDataExifFocalPlaneXResolutionKey = "FocalPlaneXResolution";
    static constexpr const char* kMetaDataExifFocalPlaneYResolutionKey = "FocalPlaneYResolution";
    // Array of four reals: shortest and longest focal length, aperture at each.
    static constexpr const char* kMetaDataOrvoLensInfoKey = "LensInfo";
    // Read only, an array of texts: the lens as every source names it (the
    // standard lens tag, XMP, the maker notes), in that order.
    static constexpr const char* kMetaDataOrvoLensNamesKey = "LensNames";

    Exif();
    Exif(const Exif& other);

    // The value under a key; an invalid value when the picture has none.
    Value GetValue(const std::string& key) const;
    // Stores a value under one of the keys above; false for another key or
    // a value of the wrong kind.
    bool SetValue(const std::string& key, const Value& value);
    bool RemoveValue(const std::string& key);
    // Whether any EXIF, XMP, IPTC data or ICC profile is present.
    bool IsEmpty() const;

    // Replaces this metadata with that of the file at `path` (format
    // kFileFormatUnknown: told from the content), read with the load
    // options of ImageIO.h. False, and nothing changed, when the file
    // cannot be read.
    bool Load(const std::string& path, FileFormat format, const Dictionary& options, StatusTemplate* status);

    // Stores a copy of the profile; null removes it.
    bool SetICCProfile(const ColorSpace* profile);
    // A new copy of the profile (the caller releases it), or null when none.
    ColorSpace* GetICCProfileCopy() const;
    bool HasICCProfile() const;

    // Implementation access for the framework's readers and writers.
    struct Data;
    Data& GetData() { return *m_data; }
    const Data& GetData() const { return *m_data; }

protected:
    ~Exif() override;

private:
    std::unique_ptr<Data> m_data;
};

} // namespace Orvo
