// Cancellation figures: how soon a full-size bicubic render of the 24-megapixel picture gives
// its threads back once cancelled a third of the way through, the time a superseded render
// of the interactive program would otherwise keep the next preview waiting.

#include "BenchPictures.h"
#include "BenchRegistry.h"

#include "Orvo/CorrectionEngine.h"
#include "Orvo/Framework.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int kRuns = 9;

using Clock = std::chrono::steady_clock;

// Milliseconds from the cancellation to the render's return, or a negative number when the
// render ended before it could be cancelled.
double cancelLatencyMilliseconds(Orvo::Target* target, Orvo::PixelData* block)
{
    Orvo::Progress progress;
    Clock::time_point returned;
    bool rendered = true;
    std::thread render([&] {
        rendered = target->ComputeScaledOutputImage(block, 0, &progress);
        returned = Clock::now();
    });
    while (progress.GetFraction() < 1.0 / 3)
        std::this_thread::yield();
    const Clock::time_point cancelled = Clock::now();
    progress.Cancel();
    render.join();
    if (rendered)
        return -1;
    return std::chrono::duration<double, std::milli>(returned - cancelled).count();
}

const BenchGroup group("cancel", [](const BenchContext& context) {
    Orvo::Image* picture = benchPicture(context);
    Orvo::Filter* filter = new Orvo::Filter;
    {
        Orvo::Agent agent(picture);
        Orvo::Target* target = agent.AddTarget(Orvo::kCorrectionModeFinal, everyCorrection(), filter);
        int width = 0;
        int height = 0;
        if (!target || !target->ComputeScaledOutputSize(0, &width, &height)) {
            std::printf("# the corrections could not be rendered\n");
        } else {
            Block block = touchedBlock(width, height);
            // A first, whole render builds what later renders reuse.
            target->ComputeScaledOutputImage(block.get(), 0, nullptr);
            std::vector<double> latencies;
            for (int run = 0; run < kRuns; ++run) {
                const double latency = cancelLatencyMilliseconds(target, block.get());
                if (latency >= 0)
                    latencies.push_back(latency);
            }
            const double worst = latencies.empty() ? 0.0 : *std::max_element(latencies.begin(), latencies.end());
            context.report("cancel_latency_ms", medianOf(latencies));
            context.report("cancel_latency_worst_ms", worst);
        }
    }
    filter->Release();
    picture->Release();
});

} // namespace
