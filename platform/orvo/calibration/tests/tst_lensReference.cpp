// Our calibrated distortion against the lens data's own library, used here
// as an outside reference only: for every rectilinear lens of the data that
// the local collection holds, the source position of a grid of corrected
// points on a 6000 x 4000 picture, at each calibrated focal length and
// halfway between neighbouring ones, on the calibration's own sensor and on
// a smaller one.

#include "CafModuleFile.h"
#include "CalibratedLensGeometry.h"

#include <lensfun/lensfun.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>

using namespace Orvo::Calibration;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr double kToleratedDisplacementPx = 0.5;

std::string lensKey(const std::string& maker, const std::string& model, double cropFactor)
{
    std::ostringstream key;
    key << maker << '|' << model << '|' << std::fixed << std::setprecision(3) << cropFactor;
    return key.str();
}

std::map<std::string, CafModuleData> collectionByLens()
{
    std::map<std::string, CafModuleData> modules;
    for (const auto& entry : std::filesystem::directory_iterator(CAF_COLLECTION_DIR)) {
        CafModuleData module;
        std::string detail;
        if (readCafModuleFile(entry.path().string(), std::string(), module, detail) == CafStatus::Ok)
            modules[lensKey(module.lensMaker, module.lensModel, module.cropFactor)] = module;
    }
    return modules;
}

const char* kindName(DistortionModelKind kind)
{
    switch (kind) {
    case DistortionModelKind::Poly3:
        return "poly3";
    case DistortionModelKind::Poly5:
        return "poly5";
    case DistortionModelKind::PtLens:
        return "ptlens";
    }
    return "?";
}

// Largest distance between our source position and the reference's over a
// grid of corrected points, in pixels of the picture.
double largestDisplacement(const lfLens& lens, const CafModuleData& module, double focal, double bodyCrop)
{
    CalibratedLensGeometry geometry;
    std::string reason;
    if (!geometry.prepare(module, focal, bodyCrop, kWidth, kHeight, reason)) {
        ADD_FAILURE() << module.lensModel << ": " << reason;
        return INFINITY;
    }
    lfModifier reference(&lens, static_cast<float>(bodyCrop), kWidth, kHeight);
    reference.Initialize(&lens, LF_PF_F32, static_cast<float>(focal), 8.0f, 10.0f, 1.0f, LF_RECTILINEAR,
                         LF_MODIFY_DISTORTION, false);

    const double cx = kWidth / 2.0;
    const double cy = kHeight / 2.0;
    double largest = 0.0;
    constexpr int kSteps = 12;
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            // Pixel centres from the first to the last pixel; the library counts pixels from 0.
            const double x = 0.5 + (kWidth - 1.0) * i / kSteps;
            const double y = 0.5 + (kHeight - 1.0) * j / kSteps;
            float source[2];
            if (!reference.ApplyGeometryDistortion(static_cast<float>(x - 0.5), static_cast<float>(y - 0.5), 1, 1,
                                                   source))
                return INFINITY;
            const double r = std::hypot(x - cx, y - cy);
            const double scale = r > 0.0 ? geometry.sourceRadius(r) / r : 1.0;
            const double ourX = cx + (x - cx) * scale;
            const double ourY = cy + (y - cy) * scale;
            largest = std::max(largest, std::hypot(ourX - (source[0] + 0.5), ourY - (source[1] + 0.5)));
        }
    }
    return largest;
}

struct Figures
{
    int lenses = 0;
    double calibrated = 0.0;
    double between = 0.0;
};

} // namespace

TEST(LensReference, AgreesWithTheDataLibraryAtAndBetweenCalibratedFocalLengths)
{
    const std::map<std::string, CafModuleData> collection = collectionByLens();
    ASSERT_GT(collection.size(), 1000u);
    lfDatabase database;
    ASSERT_TRUE(database.LoadDirectory(LMRV_LENS_DATA_DIR));

    std::map<DistortionModelKind, Figures> figures;
    int notInCollection = 0;
    for (const lfLens* const* lens = database.GetLenses(); lens && *lens; ++lens) {
        if ((*lens)->Type != LF_RECTILINEAR || !(*lens)->CalibDistortion || !(*lens)->CalibDistortion[0])
            continue;
        // The names as the data write them first, before any translation.
        const auto found = collection.find(lensKey((*lens)->Maker, (*lens)->Model, (*lens)->CropFactor));
        if (found == collection.end()) {
            ++notInCollection;
            continue;
        }
        const CafModuleData& module = found->second;
        Figures& kind = figures[module.samples.front().model];
        ++kind.lenses;
        // The calibration's own sensor, and one with half its size.
        for (double bodyCrop : {module.cropFactor, 2.0 * module.cropFactor}) {
            for (size_t i = 0; i < module.samples.size(); ++i) {
                const double focal = module.samples[i].focalLength;
                const double at = largestDisplacement(**lens, module, focal, bodyCrop);
                kind.calibrated = std::max(kind.calibrated, at);
                EXPECT_LE(at, kToleratedDisplacementPx) << module.lensModel << " at " << focal << " mm";
                if (i + 1 == module.samples.size())
                    continue;
                const double middle = (focal + module.samples[i + 1].focalLength) / 2.0;
                const double between = largestDisplacement(**lens, module, middle, bodyCrop);
                kind.between = std::max(kind.between, between);
                EXPECT_LE(between, kToleratedDisplacementPx) << module.lensModel << " at " << middle << " mm";
            }
        }
    }
    for (const auto& [kind, figure] : figures)
        std::cout << kindName(kind) << ": " << figure.lenses << " lenses, largest displacement " << figure.calibrated
                  << " px at calibrated focal lengths, " << figure.between << " px between them\n";
    std::cout << notInCollection << " rectilinear lenses of the data are in no module\n";
    for (DistortionModelKind kind : {DistortionModelKind::Poly3, DistortionModelKind::Poly5, DistortionModelKind::PtLens})
        EXPECT_GT(figures[kind].lenses, 0) << kindName(kind);
}
