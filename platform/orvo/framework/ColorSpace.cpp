/*
 * Wraps an ICC profile held as raw bytes and parses it with Little CMS only when queried. Each
 * query reopens the profile and closes it again through the ProfileHandle deleter.
 */
#include "Orvo/ColorSpace.h"

#include <lcms2.h>

#include <memory>

namespace Orvo {

namespace {

using ProfileHandle = std::unique_ptr<void, decltype(&cmsCloseProfile)>;

// The profile as the colour-management library reads it; null when it does not.
ProfileHandle openProfile(const std::vector<unsigned char>& bytes)
{
    // Empty bytes give a null handle without calling the library.
    if (bytes.empty())
        return ProfileHandle(nullptr, &cmsCloseProfile);
    return ProfileHandle(cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())),
                         &cmsCloseProfile);
}

} // namespace

ColorSpace::ColorSpace(const void* iccData, std::size_t size)
{
    // A null pointer or a zero size leaves the profile empty, which IsValid then reports as
    // invalid.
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
    return openProfile(m_profile) != nullptr;
}

bool ColorSpace::IsUsableForRGBOutput() const
{
    const ProfileHandle profile = openProfile(m_profile);
    if (!profile || cmsGetColorSpace(profile.get()) != cmsSigRgbData)
        return false;
    const ProfileHandle srgb(cmsCreate_sRGBProfile(), &cmsCloseProfile);
    // The profile counts as usable when a perceptual transform from sRGB into it, with 8-bit RGB
    // on both sides, can be built; the transform is deleted at once, since only its creation
    // matters.
    cmsHTRANSFORM transform = cmsCreateTransform(srgb.get(), TYPE_RGB_8, profile.get(), TYPE_RGB_8, INTENT_PERCEPTUAL,
                                                 cmsFLAGS_NOCACHE | cmsFLAGS_BLACKPOINTCOMPENSATION);
    if (!transform)
        return false;
    cmsDeleteTransform(transform);
    return true;
}

} // namespace Orvo
