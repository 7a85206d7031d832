/*
 * An Exif object keeps its metadata in a Data it alone owns. Copying it copies that Data. Get, set
 * and remove hand the Data to the metadata value helpers. Load replaces the whole Data only after
 * a read succeeds.
 */
#include "Orvo/Exif.h"

#include "Orvo/ColorSpace.h"
#include "FileFormatSniffer.h"
#include "codec/FileReader.h"
#include "metadata/ExifData.h"
#include "metadata/MetadataReader.h"
#include "metadata/MetadataValues.h"

namespace Orvo {

Exif::Exif() : m_data(new Data) {}

Exif::Exif(const Exif& other) : Object(other), m_data(new Data(*other.m_data)) {}

Exif::~Exif() = default;

Value Exif::GetValue(const std::string& key) const
{
    return readMetadataValue(*m_data, key);
}

bool Exif::SetValue(const std::string& key, const Value& value)
{
    return writeMetadataValue(*m_data, key, value);
}

bool Exif::RemoveValue(const std::string& key)
{
    return removeMetadataValue(*m_data, key);
}

bool Exif::IsEmpty() const
{
    // A stated JFIF resolution counts as content, so an object holding only a density is not
    // empty.
    return m_data->exif.empty() && m_data->xmp.empty() && m_data->xmpPacket.empty() && m_data->iptc.empty() &&
           m_data->iccProfile.empty() && !m_data->jfifResolution.stated();
}

bool Exif::Load(const std::string& path, FileFormat, const Dictionary& options, StatusTemplate* status)
{
    const std::shared_ptr<FileReader> file = FileReader::open(path, status);
    if (!file)
        return false;
    // Reading into a local first means a failed load leaves the held metadata as it was.
    Data loaded;
    const MetadataReading reading = readFileMetadata(*file, sniffFileFormat(*file), options, loaded);
    // A failed read of the file is reported before the outcome of the metadata reading is looked
    // at.
    if (!file->readsHeld(status))
        return false;
    if (reading != MetadataReading::Read) {
        SetStatus(status, kStatusUnsupportedFormat, "no metadata could be read from " + path);
        return false;
    }
    *m_data = std::move(loaded);
    SetStatus(status, kStatusNone, std::string());
    return true;
}

bool Exif::SetICCProfile(const ColorSpace* profile)
{
    if (profile)
        m_data->iccProfile = profile->GetICCProfile();
    else
        m_data->iccProfile.clear();
    // Always succeeds; a null profile clears the held bytes.
    return true;
}

ColorSpace* Exif::GetICCProfileCopy() const
{
    if (m_data->iccProfile.empty())
        return nullptr;
    // Builds a new ColorSpace from the held bytes on each call.
    return new ColorSpace(m_data->iccProfile);
}

bool Exif::HasICCProfile() const
{
    return !m_data->iccProfile.empty();
}

} // namespace Orvo
