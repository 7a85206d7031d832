// Rendering figures: the 24-megapixel camera picture with every correction composed, at full
// size bilinear and bicubic, as a level-2 preview, each into a newly allocated block, and, as
// references when OpenCV is installed, OpenCV's bilinear and bicubic remapping of the same
// picture through our engine's own map of that output (built once beforehand), so that both
// make the same picture. Medians of the rounds.

#include "BenchPictures.h"
#include "BenchRegistry.h"
#include "EngineMap.h"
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

// A render of the whole output of a target at `level` into a newly allocated block, as the
// program renders; the target rendered once already, so that its caches (the geometry and,
// for previews, the reduced levels) are built. None when the target cannot be rendered.
struct PreparedRender {
    Orvo::Target* target;
    int level;
    int width;
    int height;

    static std::unique_ptr<PreparedRender> of(Orvo::Target* target, int level)
    {
        int width = 0;
        int height = 0;
        if (!target->ComputeScaledOutputSize(level, &width, &height))
            return nullptr;
        auto render = std::make_unique<PreparedRender>(PreparedRender{target, level, width, height});
        if (!render->renderOnce())
            return nullptr;
        return render;
    }
    bool renderOnce() const
    {
        Block block = newBlock(width, height);
        return target->ComputeScaledOutputImage(block.get(), level, nullptr);
    }
    void operator()() const { renderOnce(); }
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
    Block block = touchedBlock(width, height);
    Block preview = touchedBlock(previewWidth, previewHeight);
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
    Block block = newBlock(width, height);
    return medianMilliseconds(1, [&] { target->ComputeScaledOutputImage(block.get(), 2, nullptr); });
}

#ifdef ENGINE_BENCH_HAVE_OPENCV
// One remapping of the picture through the engine's map into a newly allocated output.
struct OpenCvRemap {
    cv::Mat source;
    cv::Mat map;

    OpenCvRemap(const Orvo::Image* picture, EngineMap& engine, int threads)
    {
        cv::setNumThreads(threads);
        const Orvo::PixelData* pixels = picture->GetPixelData();
        source = cv::Mat(pixels->Height(), pixels->Width(), CV_8UC3, const_cast<void*>(pixels->Buffer()),
                         pixels->Stride());
        map = cv::Mat(engine.height, engine.width, CV_32FC2, engine.positions.data());
    }
    void operator()(int interpolation) const
    {
        cv::Mat output(map.size(), CV_8UC3);
        cv::remap(source, output, map, cv::noArray(), interpolation, cv::BORDER_CONSTANT);
    }
};
#endif

const BenchGroup group("render", [](const BenchContext& context) {
    Orvo::Image* picture = benchPicture(context);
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
            const int width = bilinear->width;
            const int height = bilinear->height;
            std::vector<std::function<void()>> bodies{[&] { (*bilinear)(); }, [&] { (*bicubic)(); },
                                                      [&] { (*preview)(); }};
#ifdef ENGINE_BENCH_HAVE_OPENCV
            EngineMap map = engineMap(picture, parameters, context.threads);
            const bool mapped = map.width == width && map.height == height;
            if (!mapped)
                std::printf("# the map for OpenCV could not be built\n");
            const OpenCvRemap remap(picture, map, context.threads);
            if (mapped) {
                bodies.push_back([&] { remap(cv::INTER_LINEAR); });
                bodies.push_back([&] { remap(cv::INTER_CUBIC); });
            }
#endif
            const std::vector<double> times = interleavedMedianMilliseconds(kRuns, bodies);
            context.report("all_output_megapixels", width * double(height) / 1e6);
            context.report("all_bilinear_ms", times[0]);
            context.report("all_bicubic_ms", times[1]);
            context.report("preview_level2_ms", times[2]);
#ifdef ENGINE_BENCH_HAVE_OPENCV
            if (times.size() > 4) {
                context.report("opencv_remap_ms", times[3]);
                context.report("opencv_remap_bicubic_ms", times[4]);
                context.report("all_bilinear_vs_opencv", times[0] / times[3]);
                context.report("all_bicubic_vs_opencv", times[1] / times[4]);
            }
#else
            std::printf("# OpenCV was not found at build time: no opencv_remap_ms\n");
#endif
        }
    }
    filter->Release();
    picture->Release();
});

} // namespace
