// A grid photographed through a real calibrated lens (its distortion taken
// from the generated module) comes out straight after the correction that
// the module gives.

#include "CafModuleFile.h"
#include "CalibratedLensGeometry.h"
#include "support/GridPicture.h"

#include <gtest/gtest.h>

using namespace Orvo::Calibration;

namespace {

struct LensCase
{
    const char* moduleId;
    const char* body;
    double focalLength;
};

const LensCase kLenses[] = {
    {"C15515a_000", "canon:eos 5d mark iii", 14.0}, // Canon EF 14mm f/2.8L II USM
    {"C1576a_000", "canon:eos 5d mark ii", 15.0},   // Canon EF 15mm f/2.8 Fisheye
};

constexpr int kWidth = 900;
constexpr int kHeight = 600;
constexpr double kSpacing = 30.0;

} // namespace

TEST(CalibratedGrid, LinesComeOutStraight)
{
    for (const LensCase& lens : kLenses) {
        CafModuleData module;
        std::string detail;
        ASSERT_EQ(readCafModuleFile(std::string(CAF_GENERATED_DIR "/") + lens.moduleId + ".caf", lens.moduleId,
                                    module, detail),
                  CafStatus::Ok)
            << lens.moduleId << " " << detail;
        const BodyFit* body = module.findBody(lens.body);
        ASSERT_NE(body, nullptr) << lens.moduleId;

        CalibratedLensGeometry geometry;
        ASSERT_TRUE(geometry.prepare(module, lens.focalLength, body->cropFactor, kWidth, kHeight, detail)) << detail;

        const GreyPicture distorted = drawDistortedGrid(geometry, kWidth, kHeight, kSpacing);
        const Straightness before = measureGridStraightness(distorted, kSpacing);
        const Straightness after = measureGridStraightness(correctThroughLens(distorted, geometry), kSpacing);

        EXPECT_GE(after.lines, 40) << lens.moduleId;
        EXPECT_LT(after.worstDeviation, 0.5) << lens.moduleId;
        EXPECT_GT(before.worstDeviation, 10 * after.worstDeviation) << lens.moduleId << ": the lens bends the grid";
    }
}
