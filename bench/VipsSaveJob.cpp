#include "VipsSaveJob.h"

#include "BenchRegistry.h"

#include "Orvo/CorrectionEngine.h"
#include "Orvo/Framework.h"

#include <vips/vips.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Where the engine's map has no picture position: far enough outside for libvips's background.
constexpr float kNowhere = -1e6f;

// libvips started once for the process, with its operation cache off so that every round
// decodes and resamples again.
bool vipsStarted(int threads)
{
    static const bool started = [] {
        if (VIPS_INIT("engine_bench") != 0)
            return false;
        vips_cache_set_max(0);
        return true;
    }();
    if (started)
        vips_concurrency_set(threads);
    return started;
}

void unref(void* object)
{
    if (object)
        g_object_unref(object);
}

bool flushedToDisk(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

// Fills rows [first, last) of `map` with the input positions of the output pixels' centres,
// as sample indices (pixel k centred on k), the convention of libvips's interpolators.
void projectRows(Orvo::Target* target, double cropX, double cropY, int width, int first, int last,
                 std::vector<float>* map)
{
    for (int y = first; y < last; ++y) {
        float* row = map->data() + std::size_t(y) * width * 2;
        for (int x = 0; x < width; ++x) {
            float inputX = 0;
            float inputY = 0;
            const bool mapped =
                target->ProjectPointCoordinates(0, Orvo::Target::kOutputImageSpace, Orvo::Target::kInputImageSpace,
                                                float(cropX + x + 0.5), float(cropY + y + 0.5), &inputX, &inputY);
            row[2 * x] = mapped ? inputX - 0.5f : kNowhere;
            row[2 * x + 1] = mapped ? inputY - 0.5f : kNowhere;
        }
    }
}

} // namespace

VipsSaveJob::VipsSaveJob(std::string source, std::string output, int width, int height, int quality)
    : source_(std::move(source)), output_(std::move(output)), width_(width), height_(height), quality_(quality),
      map_(std::size_t(width) * height * 2)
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
    Orvo::Image* picture = Orvo::LoadFullImage(path, Orvo::kFileFormatUnknown, openingLoadOptions(), nullptr);
    if (!picture)
        return nullptr;
    std::unique_ptr<VipsSaveJob> job(
        new VipsSaveJob(path, context.workFolder + "/saved_by_vips.jpg", width, height, quality));
    bool built = false;
    {
        Orvo::Filter* filter = new Orvo::Filter;
        Orvo::Agent agent(picture);
        Orvo::Target* target = agent.AddTarget(Orvo::kCorrectionModeFinal, parameters, filter);
        // The output is the crop of the uncropped frame that ProjectPointCoordinates maps from;
        // the crop rectangle comes in fractions of that frame.
        const Orvo::Dictionary output = target ? target->GetOutputParams(0, true) : Orvo::Dictionary();
        const Orvo::ValueArray crop = output.GetValueForKey(Orvo::Keys::kCropRectAuto).AsValueArray();
        if (crop.Count() == 4 && crop[2].AsDouble() > 0 && crop[3].AsDouble() > 0) {
            const double cropX = std::round(crop[0].AsDouble() * width / crop[2].AsDouble());
            const double cropY = std::round(crop[1].AsDouble() * height / crop[3].AsDouble());
            std::vector<std::thread> workers;
            for (int t = 0; t < context.threads; ++t)
                workers.emplace_back(projectRows, target, cropX, cropY, width, height * t / context.threads,
                                     height * (t + 1) / context.threads, &job->map_);
            for (std::thread& worker : workers)
                worker.join();
            built = true;
        }
        filter->Release();
    }
    picture->Release();
    if (!built) {
        std::printf("# the map for libvips could not be built\n");
        return nullptr;
    }
    return job;
}

namespace {

// The resampled picture of `source` through `map`; the caller unrefs it. None on failure.
VipsImage* resampled(const std::string& source, const std::vector<float>& map, int width, int height)
{
    VipsImage* decoded = nullptr;
    if (vips_jpegload(source.c_str(), &decoded, nullptr) != 0)
        return nullptr;
    VipsImage* index = vips_image_new_from_memory(map.data(), map.size() * sizeof(float), width, height, 2,
                                                  VIPS_FORMAT_FLOAT);
    VipsInterpolate* bicubic = vips_interpolate_new("bicubic");
    VipsImage* out = nullptr;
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
    VipsImage* picture = resampled(source_, map_, width_, height_);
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
    VipsImage* picture = resampled(source_, map_, width_, height_);
    if (!picture)
        return -1;
    double mean = -1;
    std::size_t bytes = 0;
    void* pixels = nullptr;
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
            for (std::size_t i = 0; i < rowBytes; ++i)
                sum += std::abs(int(row[i]) - int(theirs[std::size_t(y) * rowBytes + i]));
        }
        mean = sum / (double(rowBytes) * ours.Height());
        g_free(pixels);
    }
    unref(picture);
    return mean;
}

bool VipsSaveJob::savedKeepsExif() const
{
    VipsImage* saved = vips_image_new_from_file(output_.c_str(), nullptr);
    const bool kept = saved && vips_image_get_typeof(saved, VIPS_META_EXIF_NAME) != 0;
    unref(saved);
    return kept;
}
