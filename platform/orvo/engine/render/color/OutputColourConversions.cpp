/*
 * Makes, caches and hands out Little CMS transforms from a picture's embedded colour profile to a
 * chosen output profile. conversionFor answers the cases that need no conversion before taking the
 * mutex. Otherwise it looks the request up in a map keyed by the profile bytes, channel count,
 * output profile name and sample depth. On a miss it opens both profiles, builds a transform and
 * stores it wrapped in IccConversion, which deletes the transform when its last shared owner lets
 * go. Failures are reported through the string and are not cached, so an unusable output profile
 * is opened again on every call.
 */
#include "color/OutputColourConversions.h"

#include "Orvo/ParameterKeys.h"

#include <lcms2.h>

namespace Orvo {

namespace {

using ProfileHandle = std::unique_ptr<void, decltype(&cmsCloseProfile)>;

// A colour-management transform applied in place to interleaved RGB samples. For a grey
// picture the first sample of each rendered pixel (all three are equal) is read as grey.
class IccConversion : public Render::PixelTransform
{
public:
    explicit IccConversion(cmsHTRANSFORM transform) : transform_(transform) {}
    ~IccConversion() override { cmsDeleteTransform(transform_); }

    // count is a number of pixels, and input and output are the same buffer, so both formats must
    // step three samples per pixel; the grey format gets its step from its two extra channels.
    void apply(std::uint8_t* pixels, int count) const override { cmsDoTransform(transform_, pixels, pixels, cmsUInt32Number(count)); }

private:
    cmsHTRANSFORM transform_;
};

ProfileHandle openProfile(const std::string& name)
{
    if (name == Keys::kOutputICCProfileSRGB)
        return ProfileHandle(cmsCreate_sRGBProfile(), &cmsCloseProfile);
    return ProfileHandle(cmsOpenProfileFromFile(name.c_str(), "r"), &cmsCloseProfile);
}

} // namespace

bool OutputColourConversions::conversionFor(const std::vector<unsigned char>& pictureProfile, int pictureChannels,
                                            const std::string& outputProfile, Render::SampleDepth depth,
                                            std::shared_ptr<const Render::PixelTransform>* conversion,
                                            std::string* failure)
{
    *conversion = nullptr;
    if (outputProfile.empty() || outputProfile == Keys::kOutputICCProfileAsShot)
        return true;
    if (outputProfile == Keys::kOutputICCProfileSRGB && pictureProfile.empty())
        return true;
    std::lock_guard<std::mutex> lock(mutex_);
    const Key key{pictureProfile, pictureChannels, outputProfile, depth};
    const auto cached = cache_.find(key);
    if (cached != cache_.end()) {
        *conversion = cached->second;
        return true;
    }

    ProfileHandle target = openProfile(outputProfile);
    if (!target || cmsGetColorSpace(target.get()) != cmsSigRgbData) {
        *failure = "the output colour profile \"" + outputProfile + "\" cannot be used";
        return false;
    }
    ProfileHandle source(pictureProfile.empty()
                             ? nullptr
                             : cmsOpenProfileFromMem(pictureProfile.data(), cmsUInt32Number(pictureProfile.size())),
                         &cmsCloseProfile);
    // A grey profile is kept only for a one-channel picture. A one-channel picture without a
    // usable grey profile falls back to sRGB and is converted as RGB.
    const cmsColorSpaceSignature wanted = pictureChannels == 1 ? cmsSigGrayData : cmsSigRgbData;
    // A damaged profile, or one of another colour model than the pixels, is not trusted.
    if (!source || cmsGetColorSpace(source.get()) != wanted)
        source = openProfile(Keys::kOutputICCProfileSRGB);
    const bool grey = cmsGetColorSpace(source.get()) == cmsSigGrayData;
    const cmsUInt32Number bytes = cmsUInt32Number(Render::bytesPerSample(depth));
    // Grey input reads one sample and skips two, so the first of a pixel's three equal samples
    // becomes its grey value.
    const cmsUInt32Number input =
        grey ? (COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | BYTES_SH(bytes) | EXTRA_SH(2))
             : (COLORSPACE_SH(PT_RGB) | CHANNELS_SH(3) | BYTES_SH(bytes));
    const cmsUInt32Number output = COLORSPACE_SH(PT_RGB) | CHANNELS_SH(3) | BYTES_SH(bytes);
    // cmsFLAGS_NOCACHE turns off Little CMS's one-pixel result cache. The perceptual intent and
    // black-point compensation hold for every conversion made here.
    cmsHTRANSFORM transform = cmsCreateTransform(source.get(), input, target.get(), output, INTENT_PERCEPTUAL,
                                                 cmsFLAGS_NOCACHE | cmsFLAGS_BLACKPOINTCOMPENSATION);
    if (!transform) {
        *failure = "no colour conversion to \"" + outputProfile + "\"";
        return false;
    }
    *conversion = std::make_shared<IccConversion>(transform);
    cache_.emplace(key, *conversion);
    return true;
}

} // namespace Orvo
