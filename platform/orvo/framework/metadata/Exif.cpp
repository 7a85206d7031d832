#include "Orvo/Exif.h"

#include "Orvo/ColorSpace.h"
#include "NotAvailable.h"
#include "metadata/ExifData.h"

namespace Orvo {

Exif::Exif() : m_data(new Data) {}

Exif::Exif(const Exif& other) : Object(other), m_data(new Data(*other.m_data)) {}

Exif::~Exif() = default;

Value Exif::GetValue(const std::string&) const
{
    return Value();
}

bool Exif::SetValue(const std::string&, const Value&)
{
    reportNotAvailable(nullptr, "Exif::SetValue");
    return false;
}

bool Exif::RemoveValue(const std::string&)
{
    return false;
}

bool Exif::IsEmpty() const
{
    return m_data->exif.empty() && m_data->xmp.empty() && m_data->iptc.empty() && m_data->iccProfile.empty();
}

bool Exif::Load(const std::string&, FileFormat, const Dictionary&, StatusTemplate* status)
{
    reportNotAvailable(status, "Exif::Load");
    return false;
}

bool Exif::SetICCProfile(const ColorSpace* profile)
{
    if (profile)
        m_data->iccProfile = profile->GetICCProfile();
    else
        m_data->iccProfile.clear();
    return true;
}

ColorSpace* Exif::GetICCProfileCopy() const
{
    if (m_data->iccProfile.empty())
        return nullptr;
    return new ColorSpace(m_data->iccProfile);
}

bool Exif::HasICCProfile() const
{
    return !m_data->iccProfile.empty();
}

} // namespace Orvo
