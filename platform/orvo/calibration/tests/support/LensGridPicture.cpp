/*
 * Turns a calibration module into a test picture file, and a rendered block back into grid
 * darkness. writeLensGridPicture reads the module, prepares its geometry for the shot's focal
 * length, crop factor and size, and draws the distorted grid. It maps darkness to grey levels
 * between paper and ink and saves an RGB TIFF with the shot's metadata. gridDarkness undoes that
 * grey mapping so that measureGridStraightness can check the grid after a correction.
 */
#include "LensGridPicture.h"

#include "CafModuleFile.h"
#include "CalibratedLensGeometry.h"

#include "Orvo/Exif.h"
#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"
#include "Orvo/PixelData.h"

#include <algorithm>

namespace Orvo {
namespace Calibration {

namespace {

// Grey levels of the grid's paper and ink.
constexpr float kPaper = 255.0f;
constexpr float kInk = 128.0f;
// Pixels darker than 124 are taken to be the render's black border, not ink.
constexpr float kInkTolerance = 4.0f; // resampling may darken the ink a little

} // namespace

bool writeLensGridPicture(const std::string& path, const LensGridShot& shot, std::string& error)
{
    CafModuleData module;
    // On failure the reader has already filled `error`.
    if (readCafModuleFile(shot.moduleFile, shot.moduleId, module, error) != CafStatus::Ok)
        return false;
    CalibratedLensGeometry geometry;
    if (!geometry.prepare(module, shot.focalLength, shot.bodyCropFactor, shot.width, shot.height, error))
        return false;
    const GreyPicture grid = drawDistortedGrid(geometry, shot.width, shot.height, shot.spacing);

    PixelData* block = PixelData::Create(kSampleTypeUInt8, kSampleLayoutRGBInterleaved, shot.width, shot.height);
    for (int y = 0; y < shot.height; ++y) {
        auto* row = static_cast<unsigned char*>(block->Buffer()) + y * block->Stride();
        // Darkness 0 gives 255, 1 gives 128, and 0.5 gives 255 - 63.5 + 0.5, truncated to 192.
        for (int x = 0; x < shot.width; ++x)
            row[3 * x] = row[3 * x + 1] = row[3 * x + 2] =
                static_cast<unsigned char>(kPaper - (kPaper - kInk) * grid.at(x, y) + 0.5f);
    }
    Image* image = CreateImageFromPixelData(block);
    PixelData::Destroy(block);
    Exif* exif = image->GetExif();
    // The chain stops at the first key that cannot be set, and then nothing is saved.
    const bool described = exif->SetValue(Exif::kMetaDataMakerKey, Value(shot.make)) &&
                           exif->SetValue(Exif::kMetaDataModelKey, Value(shot.model)) &&
                           exif->SetValue(Exif::kMetaDataLensModelKey, Value(shot.lensModel)) &&
                           exif->SetValue(Exif::kMetaDataFocalLengthKey, Value(shot.focalLength));
    StatusTemplate status;
    const bool saved = described && image->Save(path, kFileFormatTIFF, Dictionary(), &status);
    image->Release();
    if (!saved)
        error = described ? status.GetMessage() : "the metadata cannot be set";
    return saved;
}

GreyPicture gridDarkness(const PixelData& block)
{
    GreyPicture picture{block.Width(), block.Height(),
                        std::vector<float>(static_cast<size_t>(block.Width()) * block.Height())};
    for (int y = 0; y < block.Height(); ++y) {
        const auto* row = static_cast<const unsigned char*>(block.Buffer()) + y * block.Stride();
        // Only the green channel is read: 191 gives 64/127, about 0.5; 126 gives more than 1 and
        // is clipped to 1; below 124 gives -1.
        for (int x = 0; x < block.Width(); ++x)
            picture.darkness[static_cast<size_t>(y) * block.Width() + x] =
                row[3 * x + 1] < kInk - kInkTolerance ? -1.0f
                                                      : std::min(1.0f, (kPaper - row[3 * x + 1]) / (kPaper - kInk));
    }
    return picture;
}

} // namespace Calibration
} // namespace Orvo
