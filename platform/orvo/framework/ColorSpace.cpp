#include "Orvo/ColorSpace.h"

#include <lcms2.h>

namespace Orvo {

ColorSpace::ColorSpace(const void* iccData, std::size_t size)
{
    if (iccData && size > 0) {
        const auto* bytes = static_cast<const unsigned char*>(iccData);
        m_profile.assign(bytes, bytes + size);
    }
}

ColorSpace::ColorSpace(std::vector<unsigned char> iccProfile) : m_profile(std::move(iccProfile)) {}

ColorSpace::ColorSpace(const ColorSpace& other) : Object(other), m_profile(other.m_profile) {}

ColorSpace::~ColorSpace() = default;

bool ColorSpace::IsValid() const
{
    if (m_profile.empty())
        return false;
    cmsHPROFILE profile = cmsOpenProfileFromMem(m_profile.data(), static_cast<cmsUInt32Number>(m_profile.size()));
    if (!profile)
        return false;
    cmsCloseProfile(profile);
    return true;
}

bool ColorSpace::IsUsableForRGBOutput() const
{
    if (m_profile.empty())
        return false;
    cmsHPROFILE profile = cmsOpenProfileFromMem(m_profile.data(), static_cast<cmsUInt32Number>(m_profile.size()));
    if (!profile)
        return false;
    bool usable = false;
    if (cmsGetColorSpace(profile) == cmsSigRgbData) {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHTRANSFORM transform = cmsCreateTransform(srgb, TYPE_RGB_8, profile, TYPE_RGB_8, INTENT_PERCEPTUAL,
                                                     cmsFLAGS_NOCACHE | cmsFLAGS_BLACKPOINTCOMPENSATION);
        usable = transform != nullptr;
        if (transform)
            cmsDeleteTransform(transform);
        cmsCloseProfile(srgb);
    }
    cmsCloseProfile(profile);
    return usable;
}

} // namespace Orvo
