#pragma once

#include "geometry/CorrectionSettings.h"
#include "geometry/Homography.h"
#include "geometry/LensStage.h"
#include "geometry/RadialModel.h"
#include "geometry/VolumeStage.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace Orvo::Render {

// A lens correction never makes its frame larger than this many times the picture per axis;
// what lies beyond (the far edges of a fully straightened fisheye) is cut off.
constexpr double kMaxLensFrameGrowth = 2.0;
// The uncropped output frame may not exceed this many times the keystoning input per axis,
// whatever "OutputImageMaxSize" allows; a correction that needs more fails.
constexpr double kMaxOutputFrameGrowth = 4.0;
// Focal length assumed when the picture does not tell it: 35 mm on a full-frame diagonal.
double defaultFocalPx(Size input);

// The complete geometry of one set of corrections on one picture, in level-0 pixels.
//
// Forward, input -> output: lens distortion -> volume -> keystoning -> crop -> mirror -> quarter
// turns.
// Frames: the lens and volume steps produce the "keystoning input" frame (the bounding box of
// the corrected picture, centred on the picture centre); keystoning produces the uncropped
// output frame (the bounding box of the corrected picture, symmetric about the picture
// centre when "KeystoningKeepCenter" is set, bounded per axis by "OutputImageMaxSize" percent
// of the keystoning input); the crop cuts a pixel rectangle out of it; the mirror exchanges
// its left and right, and the quarter turns rotate the result clockwise.
class CorrectionPipeline
{
public:
    // None, with the reason, when the corrections cannot be applied to this picture.
    //
    // `previous` (may be null) is a pipeline built before for the same picture: the steps whose
    // settings are the same are taken from it, and when nothing changed it is the result. The
    // result is the same as without it.
    static std::shared_ptr<const CorrectionPipeline> build(
        const CorrectionSettings& settings, Size input, const CameraGeometry& camera,
        std::shared_ptr<const RadialModel> calibrated, std::string* failure,
        const std::shared_ptr<const CorrectionPipeline>& previous = nullptr);

    Size keystoningInputSize() const { return keystoningInput_; }
    Size uncroppedSize() const { return uncropped_; }
    Size outputSize() const;
    PixelRect cropRect() const { return crop_; }

    // Final output position -> input position; false where no input point maps there.
    bool toInput(Point output, Point* input) const;
    // True when the whole map is one homography (no lens or volume step).
    bool isProjective() const { return !lens_ && !volume_; }
    // Final output -> input as one homography; meaningful when isProjective().
    const Homography& outputToStages() const { return outputToStages_; }

    // Between the input picture and the uncropped output with its mirror and quarter turns
    // ("OutputImage").
    bool inputToOutputImage(Point input, Point* output) const;
    bool outputImageToInput(Point output, Point* input) const;

    // Keystoning input -> uncropped output, when a point tool's homography is in force.
    std::optional<Homography> keystoningHomography() const;
    // The largest rectangle of the crop ratio (or of the picture's ratio) in which every pixel
    // comes from the picture, in pixels of the uncropped output.
    PixelRect autoCropRect() const;

    CorrectionPipeline(const CorrectionPipeline&) = delete;
    CorrectionPipeline& operator=(const CorrectionPipeline&) = delete;

private:
    CorrectionPipeline() = default;

    bool buildLensAndVolume(const CorrectionSettings& settings, const CameraGeometry& camera,
                            std::shared_ptr<const RadialModel> calibrated, std::string* failure);
    bool buildKeystoning(const CorrectionSettings& settings, double focalPx, bool focalKnown, std::string* failure);
    bool buildCropAndTurns(const CorrectionSettings& settings, std::string* failure);

    // Whether this pipeline's steps up to the named one were built from the same settings.
    bool sameLensAndVolume(const CorrectionSettings& settings, Size input, const CameraGeometry& camera,
                           const RadialModel* calibrated) const;
    bool sameKeystoning(const CorrectionSettings& settings) const;
    bool sameEverything(const CorrectionSettings& settings, Size input, const CameraGeometry& camera,
                        const RadialModel* calibrated) const;
    void takeLensAndVolume(const CorrectionPipeline& from);
    void takeKeystoning(const CorrectionPipeline& from);

    // Through the lens and volume steps: input position <-> stage (input-centred) coordinates.
    // Where the lens correction does not reach an input point (it turns back before it): no stage
    // position, or, for the picture's border, the edge of what the correction reaches.
    enum class BeyondLensReach { Fails, AtItsEdge };
    bool inputToStages(Point input, Point* stage, BeyondLensReach beyond = BeyondLensReach::Fails) const;
    bool stagesToInput(Point stage, Point* input) const;
    bool uncroppedToInput(Point uncropped, Point* input) const;
    PixelRect computeAutoCrop() const;

    // What the pipeline was built from.
    CorrectionSettings settings_;
    CameraGeometry camera_;
    std::shared_ptr<const RadialModel> calibrated_;

    Size input_;
    Point inputCentre_;
    std::optional<LensStage> lens_;
    std::optional<VolumeStage> volume_;
    std::vector<Point> pictureOutline_; // the picture's border in keystoning-input pixels
    Size keystoningInput_;
    Point keystoningOrigin_; // keystoning-input origin in stage (input-centred) coordinates

    Homography keystoning_; // keystoning input -> uncropped output
    Homography uncroppedToKeystoning_;
    bool pointHomography_ = false;
    Size uncropped_;

    double autoCropRatio_ = 1.0; // width / height as shown
    PixelRect crop_;
    int quarterTurns_ = 0;
    bool mirrored_ = false;
    Homography outputToStages_; // final output -> stage coordinates

    mutable std::once_flag autoCropOnce_;
    mutable PixelRect autoCrop_;
};

} // namespace Orvo::Render
