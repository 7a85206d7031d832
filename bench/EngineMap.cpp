#include "EngineMap.h"

#include "Orvo/CorrectionEngine.h"

#include <cmath>
#include <thread>

namespace {

// Where the engine's map has no picture position: far enough outside for the libraries' background.
constexpr float kNowhere = -1e6f;

// Fills rows [first, last) of the map with the input positions of the output pixels' centres.
void projectRows(Orvo::Target* target, double cropX, double cropY, int first, int last, EngineMap* map)
{
    for (int y = first; y < last; ++y) {
        float* row = map->positions.data() + std::size_t(y) * map->width * 2;
        for (int x = 0; x < map->width; ++x) {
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

EngineMap engineMap(Orvo::Image* picture, const Orvo::Dictionary& parameters, int threads)
{
    EngineMap map;
    Orvo::Filter* filter = new Orvo::Filter;
    {
        Orvo::Agent agent(picture);
        Orvo::Target* target = agent.AddTarget(Orvo::kCorrectionModeFinal, parameters, filter);
        int width = 0;
        int height = 0;
        // The output is the crop of the uncropped frame that ProjectPointCoordinates maps from;
        // the crop rectangle comes in fractions of that frame.
        const Orvo::Dictionary output = target ? target->GetOutputParams(0, true) : Orvo::Dictionary();
        const Orvo::ValueArray crop = output.GetValueForKey(Orvo::Keys::kCropRectAuto).AsValueArray();
        if (target && target->ComputeScaledOutputSize(0, &width, &height) && crop.Count() == 4 &&
            crop[2].AsDouble() > 0 && crop[3].AsDouble() > 0) {
            map.width = width;
            map.height = height;
            map.positions.resize(std::size_t(width) * height * 2);
            const double cropX = std::round(crop[0].AsDouble() * width / crop[2].AsDouble());
            const double cropY = std::round(crop[1].AsDouble() * height / crop[3].AsDouble());
            std::vector<std::thread> workers;
            for (int t = 0; t < threads; ++t)
                workers.emplace_back(projectRows, target, cropX, cropY, height * t / threads,
                                     height * (t + 1) / threads, &map);
            for (std::thread& worker : workers)
                worker.join();
        }
    }
    filter->Release();
    return map;
}
