#pragma once

// The save job done by libvips, as a reference for save_job_ms: the same camera file decoded,
// resampled bicubic through a map of every output pixel to its picture position, and saved as
// JPEG at the same quality with the file's metadata, flushed to disk. The map is our engine's
// composed inverse map, built once beforehand, so that both jobs make the same picture.

#include "BenchPictures.h"
#include "EngineMap.h"

#include <memory>
#include <string>

struct BenchContext;

class VipsSaveJob
{
public:
    // The job for the output of `parameters` on the picture at `path` at full size (level 0), of
    // `width` x `height` pixels; none, with the reason printed, when the map cannot be built or
    // libvips cannot start.
    static std::unique_ptr<VipsSaveJob> prepare(const BenchContext& context, const std::string& path,
                                                const Orvo::Dictionary& parameters, int width, int height,
                                                int quality);
    ~VipsSaveJob();

    // Decodes, resamples, encodes and flushes; false on failure.
    bool run() const;
    // The mean absolute difference per sample between libvips's resampled picture (before
    // encoding) and `ours`; negative when their sizes differ or libvips fails.
    double meanDifferenceFrom(const Orvo::PixelData& ours) const;
    // Whether what run() saved carries EXIF data.
    bool savedKeepsExif() const;

private:
    VipsSaveJob(std::string source, std::string output, EngineMap map, int quality);

    std::string source_;
    std::string output_;
    EngineMap map_;
    int quality_;
};
