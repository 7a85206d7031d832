/*
 * Checks how CameraBody turns EXIF values into a horizontal field of view, when it takes a picture
 * to be straight from a camera, and how a loaded calibration module supplies the crop factor of
 * the picture's body. Each case builds a fresh Exif holding only the keys it sets, so a key left
 * out is really absent. The expected angles come from expectedDegrees and must match within a
 * thousandth of a degree.
 */
#include "Orvo/Framework.h"

#include "support/Released.h"
#include "support/TestFiles.h"

#include "CafModuleFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Orvo;
using namespace OrvoTest;

namespace {

using ExifHolder = std::unique_ptr<Exif, Released>;
using ModuleHolder = std::unique_ptr<CalibrationModule, Released>;

// Full angle across a side whose half is halfSideMillimetres, seen through focalLength: twice the
// arctangent, turned into degrees. For a half side of 18 mm at 24 mm, atan(0.75) is about 36.87°,
// so 73.74°.
double expectedDegrees(double halfSideMillimetres, double focalLength)
{
    return 2.0 * std::atan(halfSideMillimetres / focalLength) * 180.0 / M_PI;
}

} // namespace

TEST(CameraBody, FieldOfViewFromTheBestKnownData)
{
    // Zero in equivalent, focalLength, planeResolution or planeUnit means the key is not set at
    // all; planeUnit 3 is centimetres, and when it is absent the resolution is taken per inch.
    struct Case {
        const char* name;
        double equivalent;
        double focalLength;
        double planeResolution;
        int planeUnit;
        unsigned int longSide;
        unsigned int shortSide;
        double degrees;
    };
    // In the inch case, 4064 per inch equals 1600 per centimetre, so 6000 pixels are 6000 / 4064 ×
    // 25.4 = 37.5 mm, the same half side of 18.75 mm as the centimetre case.
    const Case cases[] = {
        // A 3:2 picture at 24 mm equivalent spans the 36 mm width of the full frame.
        {"35 mm equivalent", 24, 0, 0, 0, 6000, 4000, expectedDegrees(18.0, 24.0)},
        {"35 mm equivalent wins", 24, 50, 1600, 3, 6000, 4000, expectedDegrees(18.0, 24.0)},
        {"portrait given short side first", 24, 0, 0, 0, 4000, 6000, expectedDegrees(18.0, 24.0)},
        // 6000 pixels at 1600 per centimetre are 37.5 mm of sensor.
        {"focal-plane resolution in centimetres", 0, 24, 1600, 3, 6000, 4000, expectedDegrees(18.75, 24.0)},
        {"focal-plane resolution in inches by default", 0, 50, 4064, 0, 6000, 4000, expectedDegrees(18.75, 50.0)},
    };
    // Only positive values reach SetValue, so each case shows which single source decides the
    // angle.
    for (const Case& c : cases) {
        ExifHolder exif(new Exif);
        if (c.equivalent > 0)
            exif->SetValue(Exif::kMetaDataExifFocalLengthIn35mmFilmKey, int(c.equivalent));
        if (c.focalLength > 0)
            exif->SetValue(Exif::kMetaDataFocalLengthKey, c.focalLength);
        if (c.planeResolution > 0)
            exif->SetValue(Exif::kMetaDataExifFocalPlaneXResolutionKey, c.planeResolution);
        if (c.planeUnit > 0)
            exif->SetValue(Exif::kMetaDataExifFocalPlaneResolutionUnitKey, c.planeUnit);
        float fieldOfView = 0.0f;
        // No calibration module is passed, so only the EXIF values can give the answer.
        ASSERT_TRUE(CameraBody::GetFieldOfView(exif.get(), c.longSide, c.shortSide, nullptr, &fieldOfView)) << c.name;
        EXPECT_NEAR(fieldOfView, c.degrees, 1e-3) << c.name;
        // Every source in the table counts as well estimated, including the focal-plane
        // resolution.
        EXPECT_TRUE(CameraBody::IsFieldOfViewWellEstimated(exif.get())) << c.name;
    }
}

// A focal length alone gives no sensor size, and an empty Exif gives nothing. Both fail, neither
// counts as well estimated, and the output is left as it was.
TEST(CameraBody, NoFieldOfViewWithoutTheNeededData)
{
    ExifHolder focalOnly(new Exif);
    focalOnly->SetValue(Exif::kMetaDataFocalLengthKey, 24.0);
    ExifHolder empty(new Exif);
    for (const Exif* exif : {focalOnly.get(), empty.get()}) {
        float fieldOfView = -1.0f;
        EXPECT_FALSE(CameraBody::GetFieldOfView(exif, 6000, 4000, nullptr, &fieldOfView));
        EXPECT_FALSE(CameraBody::IsFieldOfViewWellEstimated(exif));
        // A failing call writes nothing: the -1 placed before it stays.
        EXPECT_EQ(fieldOfView, -1.0f);
    }
    float fieldOfView = 0.0f;
    // A null Exif fails, and so does a zero long side even when the 35 mm equivalent is present.
    EXPECT_FALSE(CameraBody::GetFieldOfView(nullptr, 6000, 4000, nullptr, &fieldOfView));
    ExifHolder equivalent(new Exif);
    equivalent->SetValue(Exif::kMetaDataExifFocalLengthIn35mmFilmKey, 24);
    EXPECT_FALSE(CameraBody::GetFieldOfView(equivalent.get(), 0, 4000, nullptr, &fieldOfView));
}

// A picture counts as straight from a camera only with maker, model and a focal length all
// present. A maker of spaces counts as missing, and a null Exif gives false.
TEST(CameraBody, OriginalFromCameraNeedsMakerModelAndFocalLength)
{
    struct Case {
        const char* name;
        const char* maker;
        const char* model;
        double focalLength;
        bool original;
    };
    const Case cases[] = {
        {"all there", "Canon", "Canon EOS R5", 35.0, true},
        {"no maker", nullptr, "Canon EOS R5", 35.0, false},
        {"no model", "Canon", nullptr, 35.0, false},
        {"no focal length", "Canon", "Canon EOS R5", 0.0, false},
        {"blank maker", "   ", "Canon EOS R5", 35.0, false},
    };
    for (const Case& c : cases) {
        ExifHolder exif(new Exif);
        if (c.maker)
            exif->SetValue(Exif::kMetaDataMakerKey, c.maker);
        if (c.model)
            exif->SetValue(Exif::kMetaDataModelKey, c.model);
        if (c.focalLength > 0)
            exif->SetValue(Exif::kMetaDataFocalLengthKey, c.focalLength);
        EXPECT_EQ(CameraBody::IsOriginalFromCamera(exif.get()), c.original) << c.name;
    }
    EXPECT_FALSE(CameraBody::IsOriginalFromCamera(nullptr));
}

// A lens calibrated on a full-frame sensor serves a full-frame and an APS-C
// body: a picture that tells only its focal length gets the field of view of
// its own body's sensor, and a picture of a body the module does not serve
// gets none from it.
TEST(CameraBody, FieldOfViewFromTheCropFactorOfThePicturesBodyInTheModule)
{
    // The module is written to a temporary file and loaded before use. It lists two bodies, with
    // crop factors 1.0 and 1.6, and one distortion sample at 14 mm.
    TemporaryFolder folder;
    Calibration::CafModuleData data;
    data.moduleId = "C15515a_000";
    data.lensMaker = "Canon";
    data.lensModel = "Canon EF 14mm f/2.8L II USM";
    data.cropFactor = 1.0;
    // Body keys are maker and model joined by a colon in lower case. The EXIF below gives them in
    // mixed case, and the cases still expect the first two bodies to match.
    data.bodies = {{"canon:eos 5d mark iii", 1.0}, {"canon:eos 7d", 1.6}};
    Calibration::DistortionSample sample;
    sample.focalLength = 14.0;
    data.samples = {sample};
    const std::string path = folder.file("C15515a_000.caf");
    ASSERT_TRUE(Calibration::writeCafModuleFile(path, data));
    ModuleHolder module(new CalibrationModule(path));
    ASSERT_TRUE(module->Load());

    struct Case {
        const char* name;
        const char* model;
        bool known;
        double degrees;
    };
    // 3:2 pictures at 20 mm: the 36 mm width of the full frame, or 36 / 1.6 mm on the APS-C body.
    const Case cases[] = {
        {"full-frame body", "Canon EOS 5D Mark III", true, expectedDegrees(18.0, 20.0)},
        {"APS-C body", "Canon EOS 7D", true, expectedDegrees(18.0 / 1.6, 20.0)},
        {"body the module does not serve", "Canon EOS 400D DIGITAL", false, 0.0},
    };
    for (const Case& c : cases) {
        ExifHolder exif(new Exif);
        exif->SetValue(Exif::kMetaDataMakerKey, "Canon");
        exif->SetValue(Exif::kMetaDataModelKey, c.model);
        exif->SetValue(Exif::kMetaDataFocalLengthKey, 20.0);
        float fieldOfView = 0.0f;
        // The return value tells whether the module serves the picture's body. For a body it does
        // not list, the output angle is not checked.
        EXPECT_EQ(CameraBody::GetFieldOfView(exif.get(), 6000, 4000, module.get(), &fieldOfView), c.known) << c.name;
        if (c.known) {
            EXPECT_NEAR(fieldOfView, c.degrees, 1e-3) << c.name;
        }
    }
}
