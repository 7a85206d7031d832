#include "geometry/AutoCrop.h"

#include "WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace Orvo::Render {

namespace {

constexpr int kGridCells = 256;       // cells along the longer side of the frame
constexpr int kBorderSamples = 2000;  // samples along the border of a candidate rectangle
constexpr int kGrowthSteps = 24;
constexpr int kBorderSamplesPerJob = 32; // samples of each side one thread takes at a time

class ValidityGrid
{
public:
    ValidityGrid(Size frame, const std::function<bool(Point)>& isValid) : frame_(frame)
    {
        cell_ = std::max(1.0, double(std::max(frame.width, frame.height)) / kGridCells);
        columns_ = std::max(1, int(std::ceil(frame.width / cell_)));
        rows_ = std::max(1, int(std::ceil(frame.height / cell_)));
        std::vector<char> vertex((columns_ + 1) * (rows_ + 1));
        // The map is evaluated tens of thousands of times: spread over the engine's threads.
        WorkerPool::Instance()->ParallelFor(std::size_t(rows_) + 1, [&](std::size_t row) {
            const int j = int(row);
            for (int i = 0; i <= columns_; ++i)
                vertex[j * (columns_ + 1) + i] = isValid(pixelCentreNear(i, j));
        });
        // Summed table of invalid cells; a cell is valid when its four corners are.
        invalidSum_.assign((columns_ + 1) * (rows_ + 1), 0);
        for (int j = 0; j < rows_; ++j)
            for (int i = 0; i < columns_; ++i) {
                const int w = columns_ + 1;
                const bool valid = vertex[j * w + i] && vertex[j * w + i + 1] && vertex[(j + 1) * w + i] &&
                                   vertex[(j + 1) * w + i + 1];
                invalidSum_[(j + 1) * w + i + 1] =
                    (valid ? 0 : 1) + invalidSum_[j * w + i + 1] + invalidSum_[(j + 1) * w + i] - invalidSum_[j * w + i];
            }
    }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    double cell() const { return cell_; }

    // Finds a placement of a block of cells that holds no invalid cell, nearest to the centre.
    bool place(int blockColumns, int blockRows, int* bestColumn, int* bestRow) const
    {
        if (blockColumns > columns_ || blockRows > rows_)
            return false;
        const int w = columns_ + 1;
        double bestDistance = -1.0;
        for (int j = 0; j + blockRows <= rows_; ++j)
            for (int i = 0; i + blockColumns <= columns_; ++i) {
                const int invalid = invalidSum_[(j + blockRows) * w + i + blockColumns] - invalidSum_[j * w + i + blockColumns] -
                                    invalidSum_[(j + blockRows) * w + i] + invalidSum_[j * w + i];
                if (invalid != 0)
                    continue;
                const double dx = i + blockColumns / 2.0 - columns_ / 2.0;
                const double dy = j + blockRows / 2.0 - rows_ / 2.0;
                const double distance = dx * dx + dy * dy;
                if (bestDistance < 0.0 || distance < bestDistance) {
                    bestDistance = distance;
                    *bestColumn = i;
                    *bestRow = j;
                }
            }
        return bestDistance >= 0.0;
    }

private:
    Point pixelCentreNear(int i, int j) const
    {
        const double x = std::min(i * cell_, double(frame_.width));
        const double y = std::min(j * cell_, double(frame_.height));
        return {std::clamp(x, 0.5, frame_.width - 0.5), std::clamp(y, 0.5, frame_.height - 0.5)};
    }

    Size frame_;
    double cell_ = 1.0;
    int columns_ = 1;
    int rows_ = 1;
    std::vector<int> invalidSum_;
};

// All pixel centres along the border of the rectangle are valid (sampled). The growth below
// asks this two dozen times in a row, thousands of map evaluations each: they are spread over
// the engine's threads, which answer as one thread would.
bool borderIsValid(const Box& r, Size frame, const std::function<bool(Point)>& isValid)
{
    if (r.left < -1e-9 || r.top < -1e-9 || r.right > frame.width + 1e-9 || r.bottom > frame.height + 1e-9)
        return false;
    const double x0 = r.left + 0.5;
    const double y0 = r.top + 0.5;
    const double x1 = std::max(x0, r.right - 0.5);
    const double y1 = std::max(y0, r.bottom - 0.5);
    const double perimeter = 2.0 * ((x1 - x0) + (y1 - y0));
    const int samples = std::max(4, std::min(kBorderSamples, int(perimeter / 2.0)));
    const int perSide = std::max(1, samples / 4);
    const int jobs = (perSide + kBorderSamplesPerJob) / kBorderSamplesPerJob;
    std::atomic<bool> valid{true};
    WorkerPool::Instance()->ParallelFor(std::size_t(jobs), [&](std::size_t job) {
        const int end = std::min(perSide + 1, (int(job) + 1) * kBorderSamplesPerJob);
        for (int k = int(job) * kBorderSamplesPerJob; k < end && valid.load(std::memory_order_relaxed); ++k) {
            const double t = double(k) / perSide;
            const double x = x0 + (x1 - x0) * t;
            const double y = y0 + (y1 - y0) * t;
            if (!isValid({x, y0}) || !isValid({x, y1}) || !isValid({x0, y}) || !isValid({x1, y}))
                valid.store(false, std::memory_order_relaxed);
        }
    });
    return valid.load();
}

Box scaledAbout(Point centre, double width, double height)
{
    return {centre.x - width / 2, centre.y - height / 2, centre.x + width / 2, centre.y + height / 2};
}

// The largest rectangle of the ratio that the frame holds, centred in it, in whole pixels; the
// whole frame when the ratio is the frame's own within half a pixel.
PixelRect centredLargest(Size frame, double ratio)
{
    int width = frame.width;
    int height = frame.height;
    if (frame.height * ratio < frame.width - 0.5)
        width = std::max(1, int(std::lround(frame.height * ratio)));
    else if (frame.width / ratio < frame.height - 0.5)
        height = std::max(1, int(std::lround(frame.width / ratio)));
    return {(frame.width - width) / 2, (frame.height - height) / 2, width, height};
}

} // namespace

PixelRect largestValidRect(Size frame, double ratio, const std::function<bool(Point)>& isValid)
{
    const PixelRect whole{0, 0, frame.width, frame.height};
    if (!(ratio > 0.0) || frame.width <= 0 || frame.height <= 0)
        return whole;
    // Nothing of the ratio is larger than what the frame holds: where that is valid, it is the
    // answer, to the pixel (the search below finds it only to within a cell of its grid).
    const PixelRect largest = centredLargest(frame, ratio);
    if (borderIsValid({double(largest.x), double(largest.y), double(largest.right()), double(largest.bottom())}, frame,
                      isValid))
        return largest;
    const ValidityGrid grid(frame, isValid);

    // Tallest block of cells of the ratio that fits.
    int bestRows = 0;
    int bestColumn = 0;
    int bestRow = 0;
    int low = 1;
    int high = grid.rows();
    while (low <= high) {
        const int rows = (low + high) / 2;
        const int columns = std::max(1, int(std::floor(rows * ratio)));
        int column = 0;
        int row = 0;
        if (grid.place(columns, rows, &column, &row)) {
            bestRows = rows;
            bestColumn = column;
            bestRow = row;
            low = rows + 1;
        } else {
            high = rows - 1;
        }
    }
    if (bestRows == 0)
        return whole;

    const double cell = grid.cell();
    const int bestColumns = std::max(1, int(std::floor(bestRows * ratio)));
    const Box block{bestColumn * cell, bestRow * cell, std::min((bestColumn + bestColumns) * cell, double(frame.width)),
                    std::min((bestRow + bestRows) * cell, double(frame.height))};
    const Point centre = block.centre();
    double height = block.height();
    double width = height * ratio;
    if (width > block.width()) {
        width = block.width();
        height = width / ratio;
    }
    // Grow about the centre as far as the border stays valid.
    double grow = 1.0;
    double limit = std::min(frame.width / width, frame.height / height);
    if (borderIsValid(scaledAbout(centre, width * limit, height * limit), frame, isValid)) {
        grow = limit;
    } else {
        for (int step = 0; step < kGrowthSteps; ++step) {
            const double mid = (grow + limit) / 2.0;
            if (borderIsValid(scaledAbout(centre, width * mid, height * mid), frame, isValid))
                grow = mid;
            else
                limit = mid;
        }
    }
    const Box r = scaledAbout(centre, width * grow, height * grow);
    const int x0 = std::max(0, int(std::ceil(r.left - 1e-6)));
    const int y0 = std::max(0, int(std::ceil(r.top - 1e-6)));
    const int x1 = std::min(frame.width, int(std::floor(r.right + 1e-6)));
    const int y1 = std::min(frame.height, int(std::floor(r.bottom + 1e-6)));
    if (x1 <= x0 || y1 <= y0)
        return whole;
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace Orvo::Render
