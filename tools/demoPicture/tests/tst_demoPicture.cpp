// The demo scene and its picture file: where things appear, and the camera's metadata.

#include "DemoScene.h"
#include "FrontEdges.h"

#include "Orvo/Framework.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace DemoPicture;

namespace {

std::vector<std::uint8_t> renderScene(const DemoScene& scene)
{
    const DemoCamera& c = scene.camera();
    std::vector<std::uint8_t> rgb(std::size_t(c.width) * c.height * 3);
    scene.renderRows(0, c.height, rgb.data(), c.width * 3);
    return rgb;
}

} // namespace

TEST(DemoScene, ProjectionAndDistortionAgree)
{
    DemoCamera camera;
    camera.width = 600;
    camera.height = 400;
    const DemoScene scene(camera);
    PicturePoint corner;
    ASSERT_TRUE(scene.project(-DemoScene::kFrontHalfWidth, 10.0, DemoScene::kFrontDistance, &corner));
    // The ideal position of the distorted point lies farther out, along the same direction.
    const PicturePoint ideal = scene.undistorted(corner);
    const double cx = 300, cy = 200;
    EXPECT_GT(std::hypot(ideal.x - cx, ideal.y - cy), std::hypot(corner.x - cx, corner.y - cy));
    EXPECT_NEAR(std::atan2(ideal.y - cy, ideal.x - cx), std::atan2(corner.y - cy, corner.x - cx), 1e-12);
    // Behind the camera nothing is seen.
    PicturePoint behind;
    EXPECT_FALSE(scene.project(0.0, 0.0, -5.0, &behind));
}

TEST(DemoScene, PictureShowsConvergingVerticalsAndALeaningHorizon)
{
    DemoCamera camera;
    camera.width = 600;
    camera.height = 400;
    const DemoScene scene(camera);
    PicturePoint leftLow, leftHigh, rightLow, rightHigh;
    ASSERT_TRUE(scene.project(-12, 1, 25, &leftLow));
    ASSERT_TRUE(scene.project(-12, 14, 25, &leftHigh));
    ASSERT_TRUE(scene.project(12, 1, 25, &rightLow));
    ASSERT_TRUE(scene.project(12, 14, 25, &rightHigh));
    EXPECT_LT(rightHigh.x - leftHigh.x, rightLow.x - leftLow.x); // narrower at the top
    PicturePoint eyeLeft, eyeRight;
    ASSERT_TRUE(scene.project(-10, 0, 25, &eyeLeft));
    ASSERT_TRUE(scene.project(10, 0, 25, &eyeRight));
    EXPECT_GT(eyeRight.y, eyeLeft.y); // the right end of a level line lies lower

    // The rendered picture has the front where the projection says: stone just inside its
    // left edge, sky just outside (above eye level).
    const std::vector<std::uint8_t> rgb = renderScene(scene);
    PicturePoint edge;
    ASSERT_TRUE(scene.project(-12, 9, 25, &edge));
    const auto blue = [&](double x, double y) { return rgb[(std::size_t(y) * 600 + std::size_t(x)) * 3 + 2]; };
    EXPECT_LT(blue(edge.x + 3, edge.y), 140);
    EXPECT_GT(blue(edge.x - 3, edge.y), 200);
}

TEST(DemoScene, ALensOfItsOwnShowsThePictureWhereItsRadiusSays)
{
    DemoCamera ideal;
    ideal.width = 600;
    ideal.height = 400;
    ideal.lensRadius = [](double r) { return r; };
    DemoCamera bent = ideal;
    bent.lensRadius = [](double r) { return r * (1.0 - 0.1 * (r / 360.0) * (r / 360.0)); };
    const DemoScene idealScene(ideal);
    const DemoScene bentScene(bent);
    for (const double x : {-12.0, 0.0, 7.0})
        for (const double y : {-1.0, 5.0, 14.0}) {
            PicturePoint straight, shown;
            ASSERT_TRUE(idealScene.project(x, y, DemoScene::kFrontDistance, &straight));
            ASSERT_TRUE(bentScene.project(x, y, DemoScene::kFrontDistance, &shown));
            const double idealRadius = std::hypot(straight.x - 300, straight.y - 200);
            EXPECT_NEAR(std::hypot(shown.x - 300, shown.y - 200), bent.lensRadius(idealRadius), 1e-9);
            const PicturePoint back = bentScene.undistorted(shown);
            EXPECT_NEAR(back.x, straight.x, 1e-3);
            EXPECT_NEAR(back.y, straight.y, 1e-3);
        }
}

// The front's edges are straight lines of the scene: straight to a tenth of a pixel through an
// ideal lens, bent by more than half a pixel through a strong barrel.
TEST(FrontEdges, StraightThroughAnIdealLensBentThroughTheBarrel)
{
    DemoCamera camera;
    camera.width = 1200;
    camera.height = 800;
    camera.focal35mm = 17.0;
    camera.barrel = 0.12;
    DemoCamera ideal = camera;
    ideal.barrel = 0.0;
    const auto straightnessOf = [](const DemoCamera& c) {
        const std::vector<std::uint8_t> rgb = renderScene(DemoScene(c));
        return frontEdgeStraightness(rgb.data(), c.width, c.height, c.width * 3);
    };
    const EdgeStraightness straight = straightnessOf(ideal);
    EXPECT_GE(straight.rows, 200);
    EXPECT_GE(straight.worstDeviation, 0.0);
    EXPECT_LT(straight.worstDeviation, 0.1) << straight.worstDeviation;
    const EdgeStraightness bent = straightnessOf(camera);
    EXPECT_GE(bent.rows, 200);
    EXPECT_GT(bent.worstDeviation, 0.5) << bent.worstDeviation;

    // Nothing of the front to follow in a picture of the sky.
    const std::vector<std::uint8_t> sky(std::size_t(300) * 200 * 3, 230);
    EXPECT_LT(frontEdgeStraightness(sky.data(), 300, 200, 300 * 3).worstDeviation, 0.0);
}

TEST(DemoPictureTool, WritesAJpegWithTheCameraMetadata)
{
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/demo.jpg";
    const std::string command = std::string(DEMO_PICTURE_TOOL) + " '" + path +
                                "' --width 480 --height 320 --focal35 28 --make Maker --model Body --lens 'Zoom 28mm'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Orvo::Dictionary options;
    options.SetValueForKey(Orvo::kImageLoadOptionEXIFData, true);
    Orvo::StatusTemplate status;
    Orvo::Image* image = Orvo::LoadFullImage(path, Orvo::kFileFormatJPEG, options, &status, nullptr);
    ASSERT_TRUE(image) << status.GetMessage();
    EXPECT_EQ(image->Width(), 480u);
    EXPECT_EQ(image->Height(), 320u);
    const Orvo::Exif* exif = image->GetExif();
    EXPECT_EQ(exif->GetValue(Orvo::Exif::kMetaDataMakerKey).AsString(), "Maker");
    EXPECT_EQ(exif->GetValue(Orvo::Exif::kMetaDataModelKey).AsString(), "Body");
    EXPECT_EQ(exif->GetValue(Orvo::Exif::kMetaDataLensModelKey).AsString(), "Zoom 28mm");
    EXPECT_DOUBLE_EQ(exif->GetValue(Orvo::Exif::kMetaDataFocalLengthKey).AsDouble(), 28.0);
    EXPECT_EQ(exif->GetValue(Orvo::Exif::kMetaDataExifFocalLengthIn35mmFilmKey).AsInt(), 28);
    image->Release();

    EXPECT_NE(std::system((std::string(DEMO_PICTURE_TOOL) + " --width 10 2>/dev/null").c_str()), 0);
}

// Through a real lens, from its calibration module, on a body the module serves; a TIFF file when
// the name asks for one. A body the module does not serve is refused.
TEST(DemoPictureTool, ShootsThroughTheLensOfACalibrationModule)
{
    const std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    const std::string path = folder + "/demo-lens.tif";
    const std::string module = std::string(CAF_COLLECTION_DIR) + "/C71018a_000.caf";
    const std::string command = std::string(DEMO_PICTURE_TOOL) + " '" + path + "' --width 600 --height 400 --focal35 17" +
                                " --make Canon --model 'Canon EOS 5D Mark II' --lens 'EF17-40mm f/4L USM'" +
                                " --lens-module '" + module + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Orvo::Dictionary options;
    options.SetValueForKey(Orvo::kImageLoadOptionEXIFData, true);
    Orvo::StatusTemplate status;
    ASSERT_EQ(Orvo::GetFileFormat(path), Orvo::kFileFormatTIFF);
    Orvo::Image* image = Orvo::LoadFullImage(path, Orvo::kFileFormatTIFF, options, &status, nullptr);
    ASSERT_TRUE(image) << status.GetMessage();
    const Orvo::Exif* exif = image->GetExif();
    EXPECT_EQ(exif->GetValue(Orvo::Exif::kMetaDataModelKey).AsString(), "Canon EOS 5D Mark II");
    EXPECT_DOUBLE_EQ(exif->GetValue(Orvo::Exif::kMetaDataFocalLengthKey).AsDouble(), 17.0);
    // The lens bends the front's edges as the barrel does.
    const Orvo::PixelData* pixels = image->GetPixelData();
    EXPECT_GT(frontEdgeStraightness(static_cast<const std::uint8_t*>(pixels->Buffer()), pixels->Width(),
                                    pixels->Height(), std::ptrdiff_t(pixels->Stride()))
                  .worstDeviation,
              0.3);
    image->Release();

    const std::string otherBody = std::string(DEMO_PICTURE_TOOL) + " '" + folder + "/demo-other.jpg' --make NIKON" +
                                  " --model 'NIKON D800' --lens-module '" + module + "' 2>/dev/null";
    EXPECT_NE(std::system(otherBody.c_str()), 0);
}
