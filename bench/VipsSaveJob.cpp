/*
 * Times a libvips counterpart of the save job: decode the source JPEG, resample it bicubically
 * through a precomputed engine map, encode it at full colour resolution at the given quality, and
 * fsync the file. prepare starts libvips, builds the map from a full load of the picture and keeps
 * it only when it matches the expected output size. run and meanDifferenceFrom share resampled, so
 * both work on the same picture. savedKeepsExif reads the file that run wrote, so run must come
 * first.
 */
#include "VipsSaveJob.h"

#include "BenchRegistry.h"

#include "Orvo/CorrectionEngine.h"
#include "Orvo/Framework.h"

#include <vips/vips.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

// libvips started once for the process, with its operation cache off so that every round
// decodes and resamples again.
bool vipsStarted(int threads)
{
    // The static is initialised once per process, so a failed VIPS_INIT is remembered and never
    // retried.
    static const bool started = [] {
        if (VIPS_INIT("engine_bench") != 0)
            return false;
        vips_cache_set_max(0);
        return true;
    }();
    // Concurrency is set again on every call, so each prepare runs with its own context's thread
    // count.
    if (started)
        vips_concurrency_set(threads);
    return started;
}

// Accepts null, so failure paths can release whatever was created.
void unref(void* object)
{
    if (object)
        g_object_unref(object);
}

// The save is timed until its bytes reach the disk, not just the page cache; a failed open or
// fsync counts as a failed save.
bool flushedToDisk(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

} // namespace

VipsSaveJob::VipsSaveJob(std::string source, std::string output, EngineMap map, int quality)
    : source_(std::move(source)), output_(std::move(output)), map_(std::move(map)), quality_(quality)
{
}

VipsSaveJob::~VipsSaveJob() = default;

std::unique_ptr<VipsSaveJob> VipsSaveJob::prepare(const BenchContext& context, const std::string& path,
                                                  const Orvo::Dictionary& parameters, int width, int height,
                                                  int quality)
{
    if (!vipsStarted(context.threads)) {
        std::printf("# libvips did not start: %s\n", vips_error_buffer());
        return nullptr;
    }
    // The picture is only needed to build the map, so it is released straight after.
    Orvo::Image* picture = Orvo::LoadFullImage(path, Orvo::kFileFormatUnknown, openingLoadOptions(), nullptr);
    if (!picture)
        return nullptr;
    EngineMap map = engineMap(picture, parameters, context.threads);
    picture->Release();
    // The map must match our render's size, so that meanDifferenceFrom compares pixel for pixel.
    if (map.isEmpty() || map.width != width || map.height != height) {
        std::printf("# the map for libvips could not be built\n");
        return nullptr;
    }
    return std::unique_ptr<VipsSaveJob>(
        new VipsSaveJob(path, context.workFolder + "/saved_by_vips.jpg", std::move(map), quality));
}

namespace {

// The resampled picture of `source` through `map`; the caller unrefs it. None on failure.
VipsImage* resampled(const std::string& source, const EngineMap& map)
{
    VipsImage* decoded = nullptr;
    if (vips_jpegload(source.c_str(), &decoded, nullptr) != 0)
        return nullptr;
    // Wraps the map's floats without copying them, as two bands (x, y) per output pixel; map_
    // outlives every use because the job owns it.
    VipsImage* index = vips_image_new_from_memory(map.positions.data(), map.positions.size() * sizeof(float),
                                                  map.width, map.height, 2, VIPS_FORMAT_FLOAT);
    VipsInterpolate* bicubic = vips_interpolate_new("bicubic");
    VipsImage* out = nullptr;
    // libvips is lazy: decoding and resampling happen only when the result's pixels are demanded,
    // by the save or by the write to memory. out holds its own references to its inputs, so these
    // can be dropped here.
    if (index && bicubic && vips_mapim(decoded, &out, index, "interpolate", bicubic, nullptr) != 0)
        out = nullptr;
    unref(bicubic);
    unref(index);
    unref(decoded);
    return out;
}

} // namespace

bool VipsSaveJob::run() const
{
    VipsImage* picture = resampled(source_, map_);
    if (!picture)
        return false;
    // Full colour resolution, as our encoder keeps it at this quality; the metadata travels
    // with the picture unless stripped.
    const bool saved = vips_jpegsave(picture, output_.c_str(), "Q", quality_, "subsample_mode",
                                     VIPS_FOREIGN_SUBSAMPLE_OFF, "strip", FALSE, nullptr) == 0;
    unref(picture);
    return saved && flushedToDisk(output_);
}

double VipsSaveJob::meanDifferenceFrom(const Orvo::PixelData& ours) const
{
    // Resamples afresh rather than reading the saved file, so the difference leaves out any loss
    // from JPEG encoding.
    VipsImage* picture = resampled(source_, map_);
    if (!picture)
        return -1;
    double mean = -1;
    std::size_t bytes = 0;
    void* pixels = nullptr;
    // A mismatch in size, band count or format leaves the result at -1.
    if (picture->Xsize == ours.Width() && picture->Ysize == ours.Height() && picture->Bands == 3 &&
        picture->BandFmt == VIPS_FORMAT_UCHAR)
        pixels = vips_image_write_to_memory(picture, &bytes);
    if (pixels) {
        const auto* theirs = static_cast<const unsigned char*>(pixels);
        const auto* base = static_cast<const unsigned char*>(ours.Buffer());
        double sum = 0;
        const std::size_t rowBytes = std::size_t(ours.Width()) * 3;
        for (int y = 0; y < ours.Height(); ++y) {
            const unsigned char* row = base + std::size_t(y) * ours.Stride();
            // libvips writes rows packed at width * 3 bytes, while our rows step by Stride.
            for (std::size_t i = 0; i < rowBytes; ++i)
                sum += std::abs(int(row[i]) - int(theirs[std::size_t(y) * rowBytes + i]));
        }
        // Mean absolute difference per sample: a 2 by 1 picture has 6 samples, and a sum of 12
        // gives 2.0.
        mean = sum / (double(rowBytes) * ours.Height());
        g_free(pixels);
    }
    unref(picture);
    return mean;
}

bool VipsSaveJob::savedKeepsExif() const
{
    // A missing or unreadable file gives false.
    VipsImage* saved = vips_image_new_from_file(output_.c_str(), nullptr);
    const bool kept = saved && vips_image_get_typeof(saved, VIPS_META_EXIF_NAME) != 0;
    unref(saved);
    return kept;
}
