// The figures a user feels, on the 24-megapixel camera picture with every correction on:
//
//     open_to_preview_ms  the file on disk to its first level-2 preview (from a reduced
//                         decode, the whole decode running behind it)
//     open_to_whole_picture_ms  the file on disk to the whole picture taking over
//     param_change_ms     a horizon change on the open picture to its new level-2 preview
//                         (param_change_geometry_ms of it building the changed geometry)
//     opened_save_ms      what a user of the program waits for when saving: the render at full
//                         size (bicubic) and the JPEG Q90 encode with the metadata, flushed to
//                         disk, of the picture it holds, decoded already
//     save_job_ms         the engine's save of a file it reads: open, correct, render and save
//                         as above, as one job: the output is rendered and encoded band by band
//                         while the picture decodes
//     save_job_decode_ms  the job's decode of the picture on its own
//     save_job_vs_codec   save_job_ms / (libjpeg-turbo's decode of the file into a reused
//                         buffer + its encode of the job's output), taken in the same rounds
//     save_job_vs_vips    save_job_ms / the same job done by libvips (decode, resample
//                         bicubic through our engine's map, JPEG Q90 with the metadata,
//                         flushed), taken in the same rounds, when libvips is installed;
//                         vips_mean_difference is the mean sample difference of the two
//                         resampled pictures
//     save_job_peak_mb    the job's peak resident memory beyond what the process held before,
//                         next to save_job_budget_mb: the decoded picture plus one output

#include "BenchPictures.h"
#include "BenchRegistry.h"
#include "ProcessFigures.h"
#include "RawJpeg.h"
#ifdef ENGINE_BENCH_HAVE_VIPS
#include "VipsSaveJob.h"
#endif

#include "Orvo/CorrectionEngine.h"
#include "Orvo/Framework.h"
#include "Orvo/DecodingSave.h"
#include "Orvo/PictureDecode.h"

#include "support/TestPictures.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRuns = 7;
constexpr int kPreviewLevel = 2;
constexpr int kSaveQuality = 90;
// The long side of the view the first preview is made for: a quarter of the picture's.
constexpr unsigned kViewLongSide = kBenchWidth >> kPreviewLevel;

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Renders a target's whole output at `level` into a new block; the block, or none on failure.
Block renderedBlock(Orvo::Target* target, int level)
{
    int width = 0;
    int height = 0;
    if (!target->ComputeScaledOutputSize(level, &width, &height))
        return Block(nullptr, &Orvo::PixelData::Destroy);
    Block block = newBlock(width, height);
    if (!target->ComputeScaledOutputImage(block.get(), level, nullptr))
        return Block(nullptr, &Orvo::PixelData::Destroy);
    return block;
}

class Job
{
public:
    Job(const BenchContext& context) : path_(benchCameraJpeg(context)), output_(context.workFolder + "/saved.jpg")
    {
        filter_ = new Orvo::Filter;
    }
    ~Job() { filter_->Release(); }

    // Opens the picture as the program does: a reduced decode for a view of kViewLongSide
    // pixels first, its preview, and the whole decode behind it. Milliseconds to the first
    // preview and to the whole picture taking over, or negative ones on failure.
    struct OpeningTimes {
        double previewMs = -1;
        double wholeMs = -1;
    };
    OpeningTimes open() const
    {
        OpeningTimes times;
        const Clock::time_point start = Clock::now();
        Orvo::Image* reduced =
            Orvo::LoadSmallImage(path_, Orvo::kFileFormatUnknown, kViewLongSide, openingLoadOptions(), nullptr);
        if (!reduced)
            return times;
        Orvo::Image* whole = nullptr;
        std::thread wholeDecode(
            [&] { whole = Orvo::LoadFullImage(path_, Orvo::kFileFormatUnknown, openingLoadOptions(), nullptr); });
        {
            Orvo::Agent agent(reduced);
            Orvo::Target* target = agent.AddTarget(Orvo::kCorrectionModeInteractive, everyCorrection(), filter_);
            if (target && renderedBlock(target, kPreviewLevel))
                times.previewMs = millisecondsSince(start);
            wholeDecode.join();
            if (whole && agent.CompleteImage(whole))
                times.wholeMs = millisecondsSince(start);
        }
        if (whole)
            whole->Release();
        reduced->Release();
        return times;
    }

    // The job of saving: the output is rendered and encoded while the picture decodes. The
    // output's pixels are rendered into `kept` besides when asked, for the reference encode.
    bool save(Block* kept = nullptr) const
    {
        const Orvo::PictureFile file(path_);
        const std::unique_ptr<Orvo::PictureDecode> decode =
            Orvo::PictureDecode::Start(file, openingLoadOptions(), nullptr);
        if (!decode)
            return false;
        Orvo::Image& picture = *decode->GetImage();
        Orvo::Agent agent(&picture);
        Orvo::Target* target = agent.AddTarget(Orvo::kCorrectionModeFinal, saveParameters(), filter_);
        if (!target)
            return false;
        const bool saved = saveOutput(picture, *target, decode.get());
        if (saved && kept)
            *kept = renderedBlock(target, 0);
        return saved;
    }

    // The part of the job that decodes the picture; the caller releases it.
    Orvo::Image* decoded() const
    {
        return Orvo::LoadFullImage(path_, Orvo::kFileFormatUnknown, openingLoadOptions(), nullptr);
    }

    // The part of the job that renders and encodes the opened picture.
    bool saveOpened(Orvo::Image& picture, Block* kept = nullptr) const
    {
        Orvo::Agent agent(&picture);
        Orvo::Target* target = agent.AddTarget(Orvo::kCorrectionModeFinal, saveParameters(), filter_);
        if (!target)
            return false;
        const bool saved = saveOutput(picture, *target);
        if (kept)
            *kept = renderedBlock(target, 0);
        return saved;
    }

    static Orvo::Dictionary saveParameters()
    {
        Orvo::Dictionary parameters = everyCorrection();
        parameters.SetValueForKey(Orvo::Keys::kOutputICCProfile, Orvo::Keys::kOutputICCProfileAsShot);
        return parameters;
    }
    const std::string& path() const { return path_; }
    Orvo::Filter* filter() const { return filter_; }

private:
    // Saves the target's output, while `decode` (may be null) decodes its picture.
    bool saveOutput(const Orvo::Image& picture, Orvo::Target& target, Orvo::PictureDecode* decode = nullptr) const
    {
        Orvo::Exif* metadata = new Orvo::Exif(*picture.GetExif());
        metadata->SetValue(Orvo::Exif::kMetaDataSoftwareKey, "engine_bench");
        metadata->SetValue(Orvo::Exif::kMetaDataOrientationKey, 0);
        Orvo::Dictionary options;
        options.SetValueForKey(Orvo::kImageSaveOptionJPEGQuality, kSaveQuality);
        const bool saved =
            decode ? Orvo::SaveTargetOutputWhileDecoding(target, *decode, Orvo::kSampleTypeUInt8, *metadata, nullptr,
                                                         output_, Orvo::kFileFormatJPEG, options, nullptr)
                   : Orvo::SaveTargetOutput(target, Orvo::kSampleTypeUInt8, *metadata, nullptr, output_,
                                            Orvo::kFileFormatJPEG, options, nullptr);
        metadata->Release();
        return saved;
    }

    std::string path_;
    std::string output_;
    Orvo::Filter* filter_ = nullptr;
};

// Renders a target's whole output at `level` into a block of `pool`, as the program renders its
// previews; the block, or none on failure.
Orvo::PixelBlockPool::BlockPtr renderedPreview(Orvo::Target* target, int level, Orvo::PixelBlockPool& pool)
{
    int width = 0;
    int height = 0;
    if (!target->ComputeScaledOutputSize(level, &width, &height))
        return nullptr;
    Orvo::PixelBlockPool::BlockPtr block =
        pool.Acquire(Orvo::kSampleTypeUInt8, Orvo::kSampleLayoutRGBInterleaved, width, height);
    if (!block || block->IsInvalid() || !target->ComputeScaledOutputImage(block.get(), level, nullptr))
        return nullptr;
    return block;
}

// Milliseconds of horizon changes on an open picture, each to its new level-2 preview, and of
// the part that builds the changed geometry; negative ones on failure. Each preview is shown
// until the next one replaces it, which is rendered into the memory of earlier ones.
struct ChangeTimes {
    double previewMs = -1;
    double geometryMs = -1;
};
ChangeTimes parameterChangeMilliseconds(const Job& job)
{
    ChangeTimes times;
    Orvo::Image* picture = Orvo::LoadFullImage(job.path(), Orvo::kFileFormatUnknown, openingLoadOptions(), nullptr);
    if (!picture)
        return times;
    {
        Orvo::Agent agent(picture);
        Orvo::Dictionary parameters = everyCorrection();
        Orvo::Target* target = agent.AddTarget(Orvo::kCorrectionModeInteractive, parameters, job.filter());
        Orvo::PixelBlockPool previews;
        Orvo::PixelBlockPool::BlockPtr shown = target ? renderedPreview(target, kPreviewLevel, previews) : nullptr;
        if (shown) {
            std::vector<double> previewMs;
            std::vector<double> geometryMs;
            for (int change = 1; change <= 3 * kRuns; ++change) {
                const Clock::time_point start = Clock::now();
                parameters.SetValueForKey(Orvo::Keys::kKeystoningHorizon, 3.0 + 0.05 * (change % 20));
                target->SetParameters(parameters);
                int width = 0;
                int height = 0;
                target->ComputeScaledOutputSize(kPreviewLevel, &width, &height);
                geometryMs.push_back(millisecondsSince(start));
                Orvo::PixelBlockPool::BlockPtr preview = renderedPreview(target, kPreviewLevel, previews);
                previewMs.push_back(millisecondsSince(start));
                shown = std::move(preview);
            }
            times = {medianOf(previewMs), medianOf(geometryMs)};
        }
    }
    picture->Release();
    return times;
}

const BenchGroup group("job", [](const BenchContext& context) {
    const Job job(context);
    const std::string reference = context.workFolder + "/reference.jpg";

    // Warms the file cache and every path; keeps the job's output for the reference encode.
    Block output(nullptr, &Orvo::PixelData::Destroy);
    if (job.open().wholeMs < 0 || !job.save(&output) || !output) {
        std::printf("# the save job failed\n");
        return;
    }

    const double decodedMb = kBenchWidth * double(kBenchHeight) * 3 / (1 << 20);
    const double outputMb = output->Width() * double(output->Height()) * 3 / (1 << 20);
    const long before = processStatusKilobytes("VmRSS:");
    restartPeakResidentSize();
    job.save();
    const double peakMb = (processStatusKilobytes("VmHWM:") - before) / 1024.0;

    std::vector<double> previewMs;
    std::vector<double> wholeMs;
    for (int run = 0; run < kRuns; ++run) {
        const Job::OpeningTimes opening = job.open();
        previewMs.push_back(opening.previewMs);
        wholeMs.push_back(opening.wholeMs);
    }
    context.report("open_to_preview_ms", medianOf(previewMs));
    context.report("open_to_whole_picture_ms", medianOf(wholeMs));
    const ChangeTimes change = parameterChangeMilliseconds(job);
    context.report("param_change_ms", change.previewMs);
    context.report("param_change_geometry_ms", change.geometryMs);

    // The reference decodes into one buffer all along: the codec's work alone.
    std::vector<unsigned char> decoded;
    // The job's parts on their own: the decode, and the render with the encode of the opened picture.
    Orvo::Image* const opened = job.decoded();
    if (!opened) {
        std::printf("# the picture could not be opened\n");
        return;
    }
    std::vector<std::function<void()>> bodies{[&] { job.save(); },
                                              [&] { OrvoTest::decodeWithLibjpeg(job.path(), decoded); },
                                              [&] { rawEncode(*output, reference, kSaveQuality); },
                                              [&] { job.decoded()->Release(); },
                                              [&] { job.saveOpened(*opened); }};
#ifdef ENGINE_BENCH_HAVE_VIPS
    const std::unique_ptr<VipsSaveJob> vipsJob = VipsSaveJob::prepare(
        context, job.path(), Job::saveParameters(), output->Width(), output->Height(), kSaveQuality);
    if (vipsJob && vipsJob->run())
        bodies.push_back([&] { vipsJob->run(); });
    else
        std::printf("# the save job through libvips failed\n");
#else
    std::printf("# libvips was not found at build time: no save_job_vs_vips\n");
#endif
    const std::vector<double> times = interleavedMedianMilliseconds(kRuns, bodies);
    context.report("opened_save_ms", times[4]);
    context.report("save_job_ms", times[0]);
    context.report("codec_decode_ms", times[1]);
    context.report("codec_encode_ms", times[2]);
    context.report("save_job_vs_codec", times[0] / (times[1] + times[2]));
    context.report("save_job_decode_ms", times[3]);
    opened->Release();
#ifdef ENGINE_BENCH_HAVE_VIPS
    if (times.size() > 5) {
        std::printf("# libvips's file %s its EXIF data; both outputs %d x %d\n",
                    vipsJob->savedKeepsExif() ? "keeps" : "lost", output->Width(), output->Height());
        context.report("vips_save_job_ms", times[5]);
        context.report("vips_mean_difference", vipsJob->meanDifferenceFrom(*output));
        context.report("save_job_vs_vips", times[0] / times[5]);
    }
#endif
    context.report("save_job_peak_mb", peakMb);
    context.report("save_job_budget_mb", decodedMb + outputMb);
});

} // namespace
