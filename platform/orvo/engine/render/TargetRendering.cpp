/*
 * Turns a target's parameters and its agent's calibration profile into a correction pipeline, kept
 * in the target's render state until either changes, and renders through it. The agent's source
 * pyramid is built once, under the agent's mutex, from the whole image when one is stored, else
 * from the reduced one. renderPixels checks the block, clips the region to the output and picks a
 * colour conversion, then runs Render::render on the shared WorkerPool. renderTarget follows that
 * with the prepared parameters and an optional histogram for the level.
 */
#include "TargetRendering.h"

#include "AgentPrivate.h"
#include "EngineMemory.h"
#include "Histogram.h"
#include "ParameterReading.h"
#include "Orvo/CameraBody.h"
#include "Orvo/ColorSpace.h"
#include "Orvo/Engine.h"
#include "Orvo/Exif.h"
#include "Orvo/Image.h"
#include "Orvo/ParameterKeys.h"
#include "Orvo/PixelData.h"
#include "Orvo/Progress.h"
#include "Orvo/ValueArray.h"
#include "WorkerPool.h"
#include "raster/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orvo {

namespace {

// The calibrated distortion of the agent's profile as the renderer's radial model.
class CalibratedLensModel : public Render::RadialModel
{
public:
    explicit CalibratedLensModel(std::shared_ptr<const Calibration::CalibratedLensGeometry> geometry)
        : geometry_(std::move(geometry))
    {
    }
    double sourceRadius(double correctedRadius) const override { return geometry_->sourceRadius(correctedRadius); }

private:
    std::shared_ptr<const Calibration::CalibratedLensGeometry> geometry_;
};

Render::CameraGeometry cameraOf(const Image& image, const CalibrationProfile* profile)
{
    const Render::Size size = pictureSizeOf(image);
    // The sides come from the full picture size, so a reduced decode yields the same camera as the
    // whole picture.
    const unsigned longSide = unsigned(std::max(size.width, size.height));
    const unsigned shortSide = unsigned(std::min(size.width, size.height));
    float fieldOfView = 0.0f;
    // The negated range check also rejects NaN, since comparisons with NaN are false. On any
    // failure the camera is default-constructed.
    if (!CameraBody::GetFieldOfView(image.GetExif(), longSide, shortSide, profile ? profile->module : nullptr,
                                    &fieldOfView) ||
        !(fieldOfView > 0.0f && fieldOfView < 180.0f))
        return {};
    // Focal length in pixels from half the long side: a 4000-pixel side at 90 degrees gives 2000 /
    // tan(45°) = 2000.
    return {longSide / 2.0 / std::tan(fieldOfView / 2.0 * Render::kDegree), true};
}

std::shared_ptr<const Render::RadialModel> calibratedModelOf(const CalibrationProfile* profile, std::string* failure)
{
    if (!profile) {
        *failure = "automatic distortion correction needs a calibration module";
        return nullptr;
    }
    if (!profile->geometry) {
        *failure = profile->unusableReason;
        return nullptr;
    }
    // Made once per ProfileGeometry, which targetPipeline keeps while the profile is unchanged, so
    // successive pipelines get the same model object.
    return std::make_shared<CalibratedLensModel>(profile->geometry);
}

ProfileGeometry profileGeometryOf(const Image& image, const std::shared_ptr<const CalibrationProfile>& profile)
{
    ProfileGeometry geometry;
    geometry.profile = profile;
    geometry.camera = cameraOf(image, profile.get());
    geometry.calibrated = calibratedModelOf(profile.get(), &geometry.calibratedFailure);
    return geometry;
}

std::shared_ptr<Render::SourcePyramid> pyramidOf(Agent::Private& agent, std::string* failure)
{
    std::lock_guard<std::mutex> lock(agent.render.mutex);
    if (!agent.render.pyramid) {
        const Image* whole = agent.wholeImage.load();
        // A held pyramid is returned as it is. Only when none is held is one made, from the stored
        // whole image if any, otherwise from the agent's image.
        const Image* image = whole ? whole : agent.image;
        const PixelData* pixels = image ? image->GetPixelData() : nullptr;
        const int channels = pixels && !pixels->IsInvalid() ? pixels->ChannelCount() : 0;
        const int bytes = pixels && !pixels->IsInvalid() ? pixels->BytesPerSample() : 0;
        // Only 1 or 3 channels of 1 or 2 bytes are accepted. Anything else, including absent or
        // invalid pixel data, keeps no pyramid, so the next call tries again.
        if ((channels != 1 && channels != 3) || (bytes != 1 && bytes != 2)) {
            *failure = "the picture has no pixels to render";
            return nullptr;
        }
        agent.render.pyramid = std::make_shared<Render::SourcePyramid>(
            Render::ConstRaster{static_cast<const std::uint8_t*>(pixels->Buffer()), pixels->Width(), pixels->Height(),
                                std::ptrdiff_t(pixels->Stride()), channels,
                                bytes == 1 ? Render::SampleDepth::Eight : Render::SampleDepth::Sixteen},
            decodedLevelOf(*image), &engineLevelCache());
    }
    return agent.render.pyramid;
}

std::vector<unsigned char> pictureProfileOf(const Image& image)
{
    // The colour space's profile comes first. Otherwise a profile is copied out of the Exif data
    // and the copy is released. With neither, the result is empty.
    if (const ColorSpace* space = image.GetColorSpace())
        return space->GetICCProfile();
    std::vector<unsigned char> profile;
    if (ColorSpace* copy = image.GetExif()->GetICCProfileCopy()) {
        profile = copy->GetICCProfile();
        copy->Release();
    }
    return profile;
}

ValueArray homographyArray(const Render::Homography& h)
{
    ValueArray array;
    for (double v : h.rowMajor())
        array.Append(Value(v));
    return array;
}

Render::Interpolation interpolationOf(const Target& target)
{
    return target.GetCorrectionMode() == kCorrectionModeFinal ? Render::Interpolation::Bicubic
                                                              : Render::Interpolation::Bilinear;
}

void fillBlack(PixelData& block)
{
    for (int y = 0; y < block.Height(); ++y) {
        // Each 32-bit pixel of an RGB32 block gets 0xff000000, and every other layout gets zero
        // bytes.
        if (block.SampleLayout() == kSampleLayoutRGB32)
            std::fill_n(reinterpret_cast<std::uint32_t*>(block.Row(y)), block.Width(), 0xff000000u);
        else
            std::memset(block.Row(y), 0, std::size_t(block.Width()) * block.BytesPerPixel());
    }
}

} // namespace

int decodedLevelOf(const Image& image)
{
    unsigned int width = 0;
    unsigned int height = 0;
    // Without the file's size, the pixels count as the whole picture.
    if (!image.GetActualImageSize(&width, &height))
        return 0;
    // Decoders reduce by 2^level rounding up, as the DCT scaling of JPEG files does.
    for (int level = 0; level <= kMaximumDecodedLevel; ++level) {
        const unsigned int round = (1u << level) - 1;
        if ((width + round) >> level == image.Width() && (height + round) >> level == image.Height())
            return level;
    }
    return 0;
}

Render::Size pictureSizeOf(const Image& image)
{
    const int level = decodedLevelOf(image);
    unsigned int width = image.Width();
    unsigned int height = image.Height();
    if (level > 0)
        image.GetActualImageSize(&width, &height);
    return {int(width), int(height)};
}

int servedLevel(int level)
{
    // Negative levels become 0. With a coarsest preview level of 4, a request for 6 is served at
    // 4, and a negative configured maximum allows only level 0.
    return std::clamp(level, 0, std::max(0, Engine::GetConfiguration().maxPreviewLevel));
}

std::shared_ptr<const Render::CorrectionPipeline> targetPipeline(Target& target, std::string* failure)
{
    TargetRenderState& state = target.GetRenderState();
    Agent::Private& agent = target.GetAgent()->GetPrivate();
    const std::shared_ptr<const CalibrationProfile> profile = agent.profile.current();
    // Rebuilt after ParametersChanged, or when the agent's profile object differs from the one
    // last built with. Otherwise the cached result, failure included, is returned.
    if (!state.pipelineBuilt || state.pipelineProfile != profile) {
        const Image& image = *agent.image;
        if (!state.profileGeometry || state.profileGeometry->profile != profile)
            state.profileGeometry = profileGeometryOf(image, profile);
        const ProfileGeometry& geometry = *state.profileGeometry;
        const Render::CorrectionSettings settings = correctionSettingsOf(target.GetParameters());
        std::shared_ptr<const Render::RadialModel> calibrated;
        state.pipelineFailure.clear();
        // The profile's model matters only for the calibrated lens correction, so a profile
        // without usable geometry blocks only parameters asking for it.
        if (settings.lens.kind == Render::LensCorrection::Calibrated) {
            calibrated = geometry.calibrated;
            state.pipelineFailure = geometry.calibratedFailure;
        }
        // A failed build leaves nothing to build the next one from.
        std::shared_ptr<const Render::CorrectionPipeline> previous = std::move(state.pipeline);
        // On failure the pipeline stays null, since it was moved into previous. pipelineBuilt is
        // still set, so the failure is returned without retrying until the parameters or the
        // profile change.
        if (state.pipelineFailure.empty())
            state.pipeline = Render::CorrectionPipeline::build(settings, pictureSizeOf(image), geometry.camera,
                                                               std::move(calibrated), &state.pipelineFailure,
                                                               previous);
        state.pipelineProfile = profile;
        state.pipelineBuilt = true;
        state.outputParameters.clear();
    }
    *failure = state.pipelineFailure;
    return state.pipeline;
}

void addPreparedParameters(const Render::CorrectionPipeline& pipeline, Dictionary* parameters)
{
    ValueArray forward;
    ValueArray backward;
    // Forward stays empty without a homography, and backward without an inverse. Both keys are
    // always set.
    if (const auto h = pipeline.keystoningHomography()) {
        forward = homographyArray(*h);
        if (const auto inverse = h->inverse())
            backward = homographyArray(*inverse);
    }
    parameters->SetValueForKey(Keys::kKeystoningUpdatedHomographyForward, forward);
    parameters->SetValueForKey(Keys::kKeystoningUpdatedHomographyBackward, backward);
    // The crop is stored as fractions of the uncropped frame: (100, 50, 800, 600) in a 1000 x 700
    // frame gives 0.1, about 0.071, 0.8 and about 0.857.
    const Render::PixelRect crop = pipeline.autoCropRect();
    const Render::Size frame = pipeline.uncroppedSize();
    ValueArray rect;
    rect.Append(Value(double(crop.x) / frame.width));
    rect.Append(Value(double(crop.y) / frame.height));
    rect.Append(Value(double(crop.width) / frame.width));
    rect.Append(Value(double(crop.height) / frame.height));
    parameters->SetValueForKey(Keys::kCropRectAuto, rect);
}

bool renderPixels(Target& target, int level, const Render::PixelRect& region, PixelData& block, Progress* progress,
                  std::string* failure)
{
    const auto pipeline = targetPipeline(target, failure);
    if (!pipeline)
        return false;
    const bool rgb32 = block.SampleLayout() == kSampleLayoutRGB32;
    // These checks come before pyramidOf, so a block of the wrong layout or size never builds the
    // pyramid.
    if (block.IsInvalid() || (block.SampleLayout() != kSampleLayoutRGBInterleaved && !rgb32) ||
        block.Width() != region.width || block.Height() != region.height) {
        *failure = "the pixel block does not fit the rendered region";
        return false;
    }
    const int served = servedLevel(level);
    const Render::Size scaled = Render::scaledSize(pipeline->outputSize(), served);
    // The region may reach beyond the output, and only its inside part is rendered: (-10, 0, 100,
    // 50) against a 1000-wide output renders (0, 0, 90, 50).
    const Render::PixelRect inside = Render::intersected(region, {0, 0, scaled.width, scaled.height});
    if (inside.isEmpty()) {
        *failure = "the region lies outside the output";
        return false;
    }
    Agent::Private& agent = target.GetAgent()->GetPrivate();
    const std::shared_ptr<Render::SourcePyramid> pyramid = pyramidOf(agent, failure);
    if (!pyramid)
        return false;
    // Renders in other modes still go ahead from a reduced base.
    if (target.GetCorrectionMode() == kCorrectionModeFinal && pyramid->baseLevel() > 0) {
        // Final renders are saved and printed: never from a picture still reduced.
        *failure = "the whole picture is not decoded yet";
        return false;
    }
    const Render::SampleDepth depth =
        block.SampleType() == kSampleTypeUInt8 ? Render::SampleDepth::Eight : Render::SampleDepth::Sixteen;
    std::shared_ptr<const Render::PixelTransform> colour;
    if (!agent.render.colours.conversionFor(pictureProfileOf(*agent.image), pyramid->base().channels,
                                            outputProfileOf(target.GetParameters()), depth, &colour, failure))
        return false;

    // Without this, the uncovered border of a clipped region would keep whatever the block held.
    if (inside.width != region.width || inside.height != region.height)
        fillBlack(block);
    Render::RenderRequest request;
    request.pipeline = pipeline.get();
    request.source = pyramid.get();
    request.level = served;
    request.region = inside;
    // The destination starts at the inside rect's offset in the block, 10 pixels into row 0 for
    // the example above. It uses the block's stride, so the black border is left untouched.
    request.target = {static_cast<std::uint8_t*>(block.Row(inside.y - region.y)) +
                          std::size_t(inside.x - region.x) * block.BytesPerPixel(),
                      inside.width, inside.height, std::ptrdiff_t(block.Stride()), rgb32 ? 4 : 3, depth};
    request.interpolation = interpolationOf(target);
    request.color = colour.get();
    if (progress) {
        request.cancelled = [progress] { return progress->IsCancelled(); };
        request.progress = [progress](double fraction) { progress->SetFraction(fraction); };
    }
    const std::shared_ptr<WorkerPool> pool = WorkerPool::Instance();
    // Cancellation is told apart from other failures by asking the progress again, so logFailure
    // reports it at debug level.
    if (!Render::render(request, *pool)) {
        *failure = progress && progress->IsCancelled() ? kCancelled : "the region could not be rendered";
        return false;
    }
    return true;
}

int sampledPictureRows(Target& target, int level, const Render::PixelRect& region, std::string* failure)
{
    const auto pipeline = targetPipeline(target, failure);
    if (!pipeline)
        return -1;
    const std::shared_ptr<Render::SourcePyramid> pyramid = pyramidOf(target.GetAgent()->GetPrivate(), failure);
    if (!pyramid)
        return -1;
    Render::RenderRequest request;
    request.pipeline = pipeline.get();
    request.source = pyramid.get();
    request.level = servedLevel(level);
    request.region = region;
    request.interpolation = interpolationOf(target);
    // Unlike in renderPixels, the region is not clipped here, and no block or colour conversion is
    // needed.
    return Render::sampledSourceRows(request);
}

void recordOutputParameters(Target& target, int level, const Histogram* histogram)
{
    std::string failure;
    const auto pipeline = targetPipeline(target, &failure);
    if (!pipeline)
        return;
    Dictionary output;
    addPreparedParameters(*pipeline, &output);
    if (histogram)
        output.SetValueForKey(Keys::kHistogramData, histogram->data());
    // Replaces the level's entry, so GetOutputParams returns the latest render at that level.
    target.GetRenderState().outputParameters[level] = output;
}

bool renderTarget(Target& target, int level, const Render::PixelRect& region, PixelData& block, Progress* progress,
                  std::string* failure)
{
    if (!renderPixels(target, level, region, block, progress, failure))
        return false;
    if (histogramRequested(target.GetParameters())) {
        Histogram histogram;
        // Counted over the whole block, including the black border of a clipped region.
        histogram.count(block);
        recordOutputParameters(target, level, &histogram);
    } else {
        recordOutputParameters(target, level, nullptr);
    }
    return true;
}

} // namespace Orvo
