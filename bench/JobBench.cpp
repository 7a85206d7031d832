// The figures a user feels, on the 24-megapixel camera picture with every correction on:
//
//     open_to_preview_ms  the file on disk to its first level-2 preview
//     param_change_ms     a horizon change on the open picture to its new level-2 preview
//     save_job_ms         open, correct, render at full size (bicubic) and save as JPEG Q90
//                         with the metadata, flushed to disk, as one job
//     save_job_vs_codec   save_job_ms / (libjpeg-turbo's decode of the file + its encode of the
//                         job's output), taken in the same rounds
//     save_job_peak_mb    the job's peak resident memory beyond what the process held before,
//                         next to save_job_budget_mb: the decoded picture plus one output

#include "BenchPictures.h"
#include "BenchRegistry.h"
#include "ProcessFigures.h"
#include "RawJpeg.h"

#include "Orvo/CorrectionEngine.h"
#include "Orvo/Framework.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kRuns = 7;
constexpr int kPreviewLevel = 2;
constexpr int kSaveQuality = 90;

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

    bool openToPreview() const
    {
        Orvo::Image* picture = Orvo::LoadFullImage(path_, Orvo::kFileFormatUnknown, openingLoadOptions(), nullptr);
        if (!picture)
            return false;
        bool shown = false;
        {
            Orvo::Agent agent(picture);
            Orvo::Target* target = agent.AddTarget(Orvo::kCorrectionModeInteractive, everyCorrection(), filter_);
            shown = target && renderedBlock(target, kPreviewLevel);
        }
        picture->Release();
        return shown;
    }

    // The job of saving, as the program's save runs it; the output's pixels stay in `kept` when
    // asked, for the reference encode.
    bool save(Block* kept = nullptr) const
    {
        Orvo::Image* picture = Orvo::LoadFullImage(path_, Orvo::kFileFormatUnknown, openingLoadOptions(), nullptr);
        if (!picture)
            return false;
        bool saved = false;
        {
            Orvo::Agent agent(picture);
            Orvo::Dictionary parameters = everyCorrection();
            parameters.SetValueForKey("OutputICCProfile", "AsShot");
            Orvo::Target* target = agent.AddTarget(Orvo::kCorrectionModeFinal, parameters, filter_);
            Block pixels = target ? renderedBlock(target, 0) : Block(nullptr, &Orvo::PixelData::Destroy);
            if (pixels)
                saved = saveBlock(*picture, *pixels);
            if (kept)
                *kept = std::move(pixels);
        }
        picture->Release();
        return saved;
    }

    const std::string& path() const { return path_; }
    Orvo::Filter* filter() const { return filter_; }

private:
    bool saveBlock(const Orvo::Image& picture, const Orvo::PixelData& pixels) const
    {
        Orvo::Exif* metadata = new Orvo::Exif(*picture.GetExif());
        metadata->SetValue(Orvo::Exif::kMetaDataSoftwareKey, "engine_bench");
        metadata->SetValue(Orvo::Exif::kMetaDataOrientationKey, 0);
        Orvo::Image* image = Orvo::CreateImageFromPixelData(&pixels);
        bool saved = false;
        if (image) {
            image->SetExif(metadata);
            Orvo::Dictionary options;
            options.SetValueForKey(Orvo::kImageSaveOptionJPEGQuality, kSaveQuality);
            saved = image->Save(output_, Orvo::kFileFormatJPEG, options, nullptr);
            image->Release();
        }
        metadata->Release();
        return saved;
    }

    std::string path_;
    std::string output_;
    Orvo::Filter* filter_ = nullptr;
};

// Milliseconds of horizon changes on an open picture, each to its new level-2 preview.
double parameterChangeMilliseconds(const Job& job)
{
    Orvo::Image* picture = Orvo::LoadFullImage(job.path(), Orvo::kFileFormatUnknown, openingLoadOptions(), nullptr);
    if (!picture)
        return -1;
    double median = -1;
    {
        Orvo::Agent agent(picture);
        Orvo::Dictionary parameters = everyCorrection();
        Orvo::Target* target = agent.AddTarget(Orvo::kCorrectionModeInteractive, parameters, job.filter());
        if (target && renderedBlock(target, kPreviewLevel)) {
            int change = 0;
            median = medianMilliseconds(3 * kRuns, [&] {
                parameters.SetValueForKey("KeystoningHorizon", 3.0 + 0.05 * (++change % 20));
                target->SetParameters(parameters);
                renderedBlock(target, kPreviewLevel);
            });
        }
    }
    picture->Release();
    return median;
}

const BenchGroup group("job", [](const BenchContext& context) {
    Orvo::Engine::RegisterCorrection(Orvo::DistortionCorrection::CreateV2());
    Orvo::Engine::RegisterCorrection(new Orvo::Keystoning);
    const Job job(context);
    const std::string reference = context.workFolder + "/reference.jpg";

    // Warms the file cache and every path; keeps the job's output for the reference encode.
    Block output(nullptr, &Orvo::PixelData::Destroy);
    if (!job.openToPreview() || !job.save(&output) || !output) {
        std::printf("# the save job failed\n");
        return;
    }

    const double decodedMb = kBenchWidth * double(kBenchHeight) * 3 / (1 << 20);
    const double outputMb = output->Width() * double(output->Height()) * 3 / (1 << 20);
    const long before = processStatusKilobytes("VmRSS:");
    restartPeakResidentSize();
    job.save();
    const double peakMb = (processStatusKilobytes("VmHWM:") - before) / 1024.0;

    const std::vector<double> times = interleavedMedianMilliseconds(
        kRuns, {[&] { job.openToPreview(); }, [&] { job.save(); }, [&] { rawDecode(job.path()); },
                [&] { rawEncode(*output, reference, kSaveQuality); }});
    context.report("open_to_preview_ms", times[0]);
    context.report("param_change_ms", parameterChangeMilliseconds(job));
    context.report("save_job_ms", times[1]);
    context.report("codec_decode_ms", times[2]);
    context.report("codec_encode_ms", times[3]);
    context.report("save_job_vs_codec", times[1] / (times[2] + times[3]));
    context.report("save_job_peak_mb", peakMb);
    context.report("save_job_budget_mb", decodedMb + outputMb);
});

} // namespace
