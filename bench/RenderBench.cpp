// Rendering figures: a 24-megapixel picture with every correction composed, at full size
// bilinear and bicubic, as a level-2 preview, and OpenCV's perspective warp of the same
// picture to an output of the same size as a reference when OpenCV is installed.

#include "BenchPictures.h"
#include "BenchRegistry.h"
#include "ProcessFigures.h"

#include "Orvo/CorrectionEngine.h"
#include "Orvo/Framework.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#ifdef ENGINE_BENCH_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kRuns = 9;

// One render of the whole output of a target at `level`, rendered once already so that its
// caches (the geometry and, for previews, the reduced levels) are built; none on failure.
struct PreparedRender {
    Orvo::Target* target;
    int level;
    Block block;

    static std::unique_ptr<PreparedRender> of(Orvo::Target* target, int level)
    {
        int width = 0;
        int height = 0;
        if (!target->ComputeScaledOutputSize(level, &width, &height))
            return nullptr;
        auto render = std::make_unique<PreparedRender>(PreparedRender{target, level, makeBlock(width, height)});
        if (!target->ComputeScaledOutputImage(render->block.get(), level, nullptr))
            return nullptr;
        return render;
    }
    void operator()() const { target->ComputeScaledOutputImage(block.get(), level, nullptr); }
};

// Resident memory that the first renders of a picture need beyond their output blocks, in
// megabytes: a full-size render, then a level-2 preview (which builds the reduced levels).
double renderExtraMegabytes(Orvo::Image* picture, Orvo::Filter* filter)
{
    Orvo::Agent agent(picture);
    Orvo::Target* target = agent.AddTarget(Orvo::kCorrectionModeInteractive, everyCorrection(), filter);
    int width = 0;
    int height = 0;
    int previewWidth = 0;
    int previewHeight = 0;
    if (!target->ComputeScaledOutputSize(0, &width, &height) ||
        !target->ComputeScaledOutputSize(2, &previewWidth, &previewHeight))
        return -1;
    Block block = makeBlock(width, height);
    Block preview = makeBlock(previewWidth, previewHeight);
    const long before = processStatusKilobytes("VmRSS:");
    restartPeakResidentSize();
    target->ComputeScaledOutputImage(block.get(), 0, nullptr);
    target->ComputeScaledOutputImage(preview.get(), 2, nullptr);
    return (processStatusKilobytes("VmHWM:") - before) / 1024.0;
}

// Milliseconds of the very first level-2 preview of a picture, which also builds its reduced
// levels.
double firstPreviewMilliseconds(Orvo::Image* picture, Orvo::Filter* filter)
{
    Orvo::Agent agent(picture);
    Orvo::Target* target = agent.AddTarget(Orvo::kCorrectionModeInteractive, everyCorrection(), filter);
    int width = 0;
    int height = 0;
    if (!target->ComputeScaledOutputSize(2, &width, &height))
        return -1;
    Block block = makeBlock(width, height);
    return medianMilliseconds(1, [&] { target->ComputeScaledOutputImage(block.get(), 2, nullptr); });
}

#ifdef ENGINE_BENCH_HAVE_OPENCV
// One perspective warp of the picture into an output of the engine's output size, centred on
// the picture, so that both renders make the same number of pixels.
struct OpenCvWarp {
    cv::Mat source;
    cv::Mat homography;
    cv::Mat output;

    OpenCvWarp(const Orvo::Image* picture, int width, int height, int threads)
    {
        cv::setNumThreads(threads);
        const Orvo::PixelData* pixels = picture->GetPixelData();
        source = cv::Mat(kBenchHeight, kBenchWidth, CV_8UC3, const_cast<void*>(pixels->Buffer()), pixels->Stride());
        // Output position -> picture position: a slight perspective about the two centres.
        const cv::Mat toPictureCentre =
            (cv::Mat_<double>(3, 3) << 1, 0, kBenchWidth / 2.0, 0, 1, kBenchHeight / 2.0, 0, 0, 1);
        const cv::Mat perspective = (cv::Mat_<double>(3, 3) << 1.02, 0.03, 0, -0.02, 0.99, 0, 1.5e-6, -2e-6, 1);
        const cv::Mat fromOutputCentre = (cv::Mat_<double>(3, 3) << 1, 0, -width / 2.0, 0, 1, -height / 2.0, 0, 0, 1);
        homography = toPictureCentre * perspective * fromOutputCentre;
        output = cv::Mat(height, width, CV_8UC3, cv::Scalar::all(0));
        (*this)();
    }
    void operator()()
    {
        cv::warpPerspective(source, output, homography, output.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                            cv::BORDER_CONSTANT);
    }
};
#endif

const BenchGroup group("render", [](const BenchContext& context) {
    Orvo::Engine::RegisterCorrection(Orvo::DistortionCorrection::CreateV2());
    Orvo::Engine::RegisterCorrection(new Orvo::Keystoning);
    Orvo::Image* picture = benchPicture();
    Orvo::Filter* filter = new Orvo::Filter;

    context.report("render_extra_mb", renderExtraMegabytes(picture, filter));
    context.report("preview_level2_first_ms", firstPreviewMilliseconds(picture, filter));
    {
        // Every render is timed in the same rounds, so that all meet the same machine state.
        Orvo::Agent agent(picture);
        const Orvo::Dictionary parameters = everyCorrection();
        const auto bilinear = PreparedRender::of(agent.AddTarget(Orvo::kCorrectionModeInteractive, parameters, filter), 0);
        const auto bicubic = PreparedRender::of(agent.AddTarget(Orvo::kCorrectionModeFinal, parameters, filter), 0);
        const auto preview = PreparedRender::of(agent.AddTarget(Orvo::kCorrectionModeInteractive, parameters, filter), 2);
        if (!bilinear || !bicubic || !preview) {
            std::printf("# the corrections could not be rendered\n");
        } else {
            const int width = bilinear->block->Width();
            const int height = bilinear->block->Height();
            std::vector<std::function<void()>> bodies{[&] { (*bilinear)(); }, [&] { (*bicubic)(); },
                                                      [&] { (*preview)(); }};
#ifdef ENGINE_BENCH_HAVE_OPENCV
            OpenCvWarp warp(picture, width, height, context.threads);
            bodies.push_back([&] { warp(); });
#endif
            const std::vector<double> times = interleavedFastestMilliseconds(kRuns, bodies);
            context.report("all_output_megapixels", width * double(height) / 1e6);
            context.report("all_bilinear_ms", times[0]);
            context.report("all_bicubic_ms", times[1]);
            context.report("preview_level2_ms", times[2]);
#ifdef ENGINE_BENCH_HAVE_OPENCV
            context.report("opencv_warp_ms", times[3]);
            context.report("all_bilinear_vs_opencv", times[0] / times[3]);
            context.report("all_bicubic_vs_opencv", times[1] / times[3]);
#else
            std::printf("# OpenCV was not found at build time: no opencv_warp_ms\n");
#endif
        }
    }
    filter->Release();
    picture->Release();
});

} // namespace
