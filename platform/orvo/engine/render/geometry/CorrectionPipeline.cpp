/*
 * Builds and runs the geometric corrections of a picture: a lens stage and a volume stage in input
 * coordinates, a keystoning homography into an uncropped frame, then a crop and quarter turns with
 * an optional mirror. build reuses an earlier pipeline's stages where the settings they depend on
 * are unchanged, so moving one slider rebuilds only what depends on it. buildLensAndVolume must
 * run first because it leaves the frame and outline that buildKeystoning measures.
 * buildCropAndTurns comes last and composes outputToStages_ from both. Point mappings chain these
 * stages one way or the other, and the automatic crop is computed lazily at most once per
 * pipeline.
 */
#include "geometry/CorrectionPipeline.h"

#include "geometry/AutoCrop.h"
#include "geometry/KeystoningTransform.h"
#include "geometry/ManualLensModels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orvo::Render {

namespace {

// Points per side of the outline scanned through the lens and volume stages: 512 in all.
constexpr int kOutlineStepsPerSide = 128;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Points run clockwise from the top-left corner, stepsPerSide per side. Each side leaves out its
// end corner, which starts the next side; with stepsPerSide 1 they are just the four corners.
std::vector<Point> rectangleOutline(Size size, int stepsPerSide)
{
    std::vector<Point> outline;
    const double w = size.width;
    const double h = size.height;
    for (int i = 0; i < stepsPerSide; ++i)
        outline.push_back({w * i / stepsPerSide, 0});
    for (int i = 0; i < stepsPerSide; ++i)
        outline.push_back({w, h * i / stepsPerSide});
    for (int i = 0; i < stepsPerSide; ++i)
        outline.push_back({w - w * i / stepsPerSide, h});
    for (int i = 0; i < stepsPerSide; ++i)
        outline.push_back({0, h - h * i / stepsPerSide});
    return outline;
}

// Nearest whole pixel, never below 1: 0.4 gives 1, 2.5 gives 3.
int roundedSize(double extent)
{
    return std::max(1, int(std::lround(extent)));
}

// Final output -> cropped output for clockwise quarter turns of a picture of size `cropped`.
Homography unturning(int quarterTurns, Size cropped)
{
    const double w = cropped.width;
    const double h = cropped.height;
    // Expects quarterTurns already in 0..3; any other value gives the identity. The translations
    // use the cropped size, so corners land on the cropped frame's corners.
    switch (quarterTurns) {
    case 1:
        return Homography({0, 1, 0, -1, 0, h, 0, 0, 1});
    case 2:
        return Homography({-1, 0, w, 0, -1, h, 0, 0, 1});
    case 3:
        return Homography({0, -1, w, 1, 0, 0, 0, 0, 1});
    default:
        return Homography();
    }
}

// Final output -> cropped output of a picture of size `cropped` that was mirrored, then turned.
Homography unorienting(int quarterTurns, bool mirrored, Size cropped)
{
    const Homography unturned = unturning(quarterTurns, cropped);
    // The mirror is undone after the turn, the reverse of the order in which the picture was
    // oriented.
    return mirrored ? Homography({-1, 0, double(cropped.width), 0, 1, 0, 0, 0, 1}) * unturned : unturned;
}

Size turnedSize(Size size, int quarterTurns)
{
    // Odd turns swap width and height: 4000x3000 turned once is 3000x4000.
    return quarterTurns % 2 == 1 ? Size{size.height, size.width} : size;
}

// The pixel rectangle that the map takes the rectangle `r` to, the map being one of the
// orientations above (its corners land on whole pixels).
PixelRect mappedRect(const Homography& map, const PixelRect& r)
{
    Point a;
    Point b;
    // Only two opposite corners are mapped. The min and max of their images give the rectangle
    // whichever way the map flips it, and rounding absorbs floating-point error.
    map.map({double(r.x), double(r.y)}, &a);
    map.map({double(r.right()), double(r.bottom())}, &b);
    const int left = int(std::lround(std::min(a.x, b.x)));
    const int top = int(std::lround(std::min(a.y, b.y)));
    return {left, top, int(std::lround(std::max(a.x, b.x))) - left, int(std::lround(std::max(a.y, b.y))) - top};
}

} // namespace

double defaultFocalPx(Size input)
{
    // Worked example: 6000x4000 has a diagonal of about 7211 pixels, giving a focal length of
    // about 5833 pixels.
    return std::hypot(input.width, input.height) * 35.0 / 43.2666;
}

std::shared_ptr<const CorrectionPipeline> CorrectionPipeline::build(
    const CorrectionSettings& settings, Size input, const CameraGeometry& camera,
    std::shared_ptr<const RadialModel> calibrated, std::string* failure,
    const std::shared_ptr<const CorrectionPipeline>& previous)
{
    // An empty input fails before anything is built or reused.
    if (input.width <= 0 || input.height <= 0) {
        *failure = "the picture is empty";
        return nullptr;
    }
    // When nothing differs the previous pipeline itself is returned, so the caller gets back the
    // same object.
    if (previous && previous->sameEverything(settings, input, camera, calibrated.get()))
        return previous;
    std::shared_ptr<CorrectionPipeline> pipeline(new CorrectionPipeline);
    pipeline->settings_ = settings;
    pipeline->camera_ = camera;
    pipeline->calibrated_ = calibrated;
    pipeline->input_ = input;
    pipeline->inputCentre_ = {input.width / 2.0, input.height / 2.0};
    const bool focalKnown = camera.focalKnown && camera.focalPx > 0.0;
    // When the focal length is unknown or not positive, the one derived from the diagonal stands
    // in for it in every stage below, while focalKnown stays false.
    const double focal = focalKnown ? camera.focalPx : defaultFocalPx(input);

    // A slider moves one setting at a time: the steps before it stay as they were.
    const CorrectionPipeline* reusable =
        previous && previous->sameLensAndVolume(settings, input, camera, calibrated.get()) ? previous.get() : nullptr;
    // A failed rebuild ends build with the reason already set in failure.
    if (reusable)
        pipeline->takeLensAndVolume(*reusable);
    else if (!pipeline->buildLensAndVolume(settings, {focal, focalKnown}, std::move(calibrated), failure))
        return nullptr;
    // Keystoning is measured on the frame that the lens and volume stages leave, so it is reused
    // only together with them.
    const bool keystoningReused = reusable && reusable->sameKeystoning(settings);
    if (keystoningReused)
        pipeline->takeKeystoning(*reusable);
    else if (!pipeline->buildKeystoning(settings, focal, focalKnown, failure))
        return nullptr;
    // The crop is seeded only when the ratio is unchanged as well. Because call_once then counts
    // as done, autoCropRect on the new pipeline returns the seed without searching again.
    if (keystoningReused && reusable->settings_.crop.ratio == settings.crop.ratio) {
        // The automatic crop depends on nothing else: the frame, the map and the ratio are the same.
        std::call_once(pipeline->autoCropOnce_, [&] { pipeline->autoCrop_ = reusable->autoCropRect(); });
    }
    // Crop and turns are rebuilt every time, since outputToStages_ is composed from every stage.
    if (!pipeline->buildCropAndTurns(settings, failure))
        return nullptr;
    return pipeline;
}

bool CorrectionPipeline::sameLensAndVolume(const CorrectionSettings& settings, Size input,
                                           const CameraGeometry& camera, const RadialModel* calibrated) const
{
    // The calibrated model is compared by identity, so an equal model held in another object
    // counts as a change.
    return input_ == input && camera_ == camera && calibrated_.get() == calibrated &&
           settings_.lens == settings.lens && settings_.volume == settings.volume;
}

bool CorrectionPipeline::sameKeystoning(const CorrectionSettings& settings) const
{
    // The sliders act on the picture as it is shown, after the quarter turns.
    return settings_.keystoning == settings.keystoning && settings_.quarterTurns == settings.quarterTurns &&
           settings_.mirrored == settings.mirrored;
}

bool CorrectionPipeline::sameEverything(const CorrectionSettings& settings, Size input, const CameraGeometry& camera,
                                        const RadialModel* calibrated) const
{
    return sameLensAndVolume(settings, input, camera, calibrated) && sameKeystoning(settings) &&
           settings_.crop == settings.crop;
}

void CorrectionPipeline::takeLensAndVolume(const CorrectionPipeline& from)
{
    // Copies every result of buildLensAndVolume, leaving the new pipeline as if it had built them
    // itself.
    lens_ = from.lens_;
    volume_ = from.volume_;
    pictureOutline_ = from.pictureOutline_;
    keystoningInput_ = from.keystoningInput_;
    keystoningOrigin_ = from.keystoningOrigin_;
}

void CorrectionPipeline::takeKeystoning(const CorrectionPipeline& from)
{
    // Copies every result of buildKeystoning. These are measured on the lens-and-volume frame, so
    // they are taken only with that frame.
    keystoning_ = from.keystoning_;
    uncroppedToKeystoning_ = from.uncroppedToKeystoning_;
    pointHomography_ = from.pointHomography_;
    uncropped_ = from.uncropped_;
}

bool CorrectionPipeline::buildLensAndVolume(const CorrectionSettings& settings, const CameraGeometry& camera,
                                            std::shared_ptr<const RadialModel> calibrated, std::string* failure)
{
    const double halfDiagonal = std::hypot(input_.width, input_.height) / 2.0;
    // Intensity outside 0..1 is clamped. At 0, no lens stage is made even when a model is chosen.
    const double intensity = std::clamp(settings.lens.intensity, 0.0, 1.0);
    std::shared_ptr<const RadialModel> model;
    switch (settings.lens.kind) {
    case LensCorrection::Barrel:
        model = std::make_shared<PolynomialLensModel>(-kMaxManualRadialCoefficient, halfDiagonal);
        break;
    case LensCorrection::Pincushion:
        model = std::make_shared<PolynomialLensModel>(kMaxManualRadialCoefficient, halfDiagonal);
        break;
    // Worked example for an unknown lens: a 6000x4000 picture has a half diagonal of about 3606
    // pixels, giving a focal length of about 2295, so the corner lies pi/2 off the axis.
    case LensCorrection::Fisheye:
        // An equidistant fisheye covers 180 degrees on the diagonal unless the lens is known.
        model = std::make_shared<FisheyeLensModel>(camera.focalKnown ? camera.focalPx : halfDiagonal / kHalfPi);
        break;
    case LensCorrection::Calibrated:
        if (!calibrated) {
            *failure = "automatic distortion correction needs a calibration module and the focal length";
            return false;
        }
        model = std::move(calibrated);
        break;
    case LensCorrection::None:
        break;
    }
    if (model && intensity > 0.0) {
        // The radius passed on reaches 5% beyond the largest frame growth that the frame below may
        // take.
        const double scanRadius = kMaxLensFrameGrowth * halfDiagonal * 1.05;
        lens_.emplace(inputCentre_, std::move(model), intensity, scanRadius);
        // A model that turns back before the picture's corners still shows what lies within its
        // reach; only one that shows nothing at all cannot be rendered.
        if (lens_->showsNothing()) {
            *failure = "the lens correction folds the picture";
            return false;
        }
    }
    const VolumeSettings& v = settings.volume;
    // Each projection is made only when one of its own amounts is nonzero; the setting's other
    // amounts are ignored.
    if (v.kind == VolumeCorrection::Cylindrical && (v.horizontal != 0.0 || v.vertical != 0.0))
        volume_.emplace(inputCentre_, camera.focalPx, VolumeProjection::Cylindrical, v.horizontal, v.vertical, 0.0);
    else if (v.kind == VolumeCorrection::Spherical && v.radial != 0.0)
        volume_.emplace(inputCentre_, camera.focalPx, VolumeProjection::Spherical, 0.0, 0.0, v.radial);

    // With neither stage, the frame is the input itself and the outline is just its four corners.
    // That is enough, because a homography keeps straight lines straight.
    if (!lens_ && !volume_) {
        keystoningInput_ = input_;
        pictureOutline_ = rectangleOutline(input_, 1);
        return true;
    }

    // Frame of the corrected picture: its bounding box, symmetric about the centre, with
    // border points beyond the lens correction's reach taken at the edge of that reach, and
    // points that the correction sends to infinity taken along their direction.
    std::vector<Point> outline = rectangleOutline(input_, kOutlineStepsPerSide);
    std::vector<bool> reached(outline.size(), true);
    double halfWidth = 0.0;
    double halfHeight = 0.0;
    for (size_t i = 0; i < outline.size(); ++i) {
        Point p = outline[i];
        const Point direction = p - inputCentre_;
        // AtItsEdge places a point that lies past the lens's reach at the edge of that reach. A
        // point that still fails keeps its direction from the centre instead.
        if (inputToStages(p, &p, BeyondLensReach::AtItsEdge)) {
            halfWidth = std::max(halfWidth, std::fabs(p.x - inputCentre_.x));
            halfHeight = std::max(halfHeight, std::fabs(p.y - inputCentre_.y));
            outline[i] = p;
        } else {
            reached[i] = false;
            outline[i] = direction;
            // A direction with a component along an axis leaves that half-extent unbounded until
            // the cap below.
            if (direction.x != 0.0)
                halfWidth = kInfinity;
            if (direction.y != 0.0)
                halfHeight = kInfinity;
        }
    }
    // The cap keeps the frame within kMaxLensFrameGrowth times the input's size on each axis.
    halfWidth = std::min(halfWidth, kMaxLensFrameGrowth * input_.width / 2.0);
    halfHeight = std::min(halfHeight, kMaxLensFrameGrowth * input_.height / 2.0);
    // Worked example: a 4000x3000 input whose corrected outline reaches 2100 from the centre
    // horizontally gets a frame 4200 wide, with its origin at x = 2000 - 2100 = -100 in stage
    // coordinates.
    keystoningInput_ = {roundedSize(2.0 * halfWidth), roundedSize(2.0 * halfHeight)};
    keystoningOrigin_ = {inputCentre_.x - keystoningInput_.width / 2.0, inputCentre_.y - keystoningInput_.height / 2.0};

    const double hw = keystoningInput_.width / 2.0;
    const double hh = keystoningInput_.height / 2.0;
    pictureOutline_.reserve(outline.size());
    for (size_t i = 0; i < outline.size(); ++i) {
        Point p = outline[i];
        if (!reached[i]) {
            // A direction: go out along it to the frame's border.
            const double tx = p.x != 0.0 ? hw / std::fabs(p.x) : kInfinity;
            const double ty = p.y != 0.0 ? hh / std::fabs(p.y) : kInfinity;
            // Worked example: direction (2000, -1500), in a frame with halves 2100 and 1600,
            // scales by min(1.05, 1.067) = 1.05, landing on the right edge 1575 above the centre.
            p = inputCentre_ + p * std::min(tx, ty);
        }
        // Every outline point ends in frame coordinates (stage minus origin), clamped into the
        // frame.
        pictureOutline_.push_back({std::clamp(p.x - keystoningOrigin_.x, 0.0, double(keystoningInput_.width)),
                                   std::clamp(p.y - keystoningOrigin_.y, 0.0, double(keystoningInput_.height))});
    }
    return true;
}

bool CorrectionPipeline::buildKeystoning(const CorrectionSettings& settings, double focalPx, bool focalKnown,
                                         std::string* failure)
{
    const KeystoningSettings& k = settings.keystoning;
    const Point centre{keystoningInput_.width / 2.0, keystoningInput_.height / 2.0};
    // Without keystoning the uncropped frame is the keystoning frame; keystoning_ and
    // pointHomography_ are not set here.
    if (!k.active) {
        uncropped_ = keystoningInput_;
        return true;
    }
    const auto composed =
        composeKeystoning(k, keystoningInput_, {centre, focalPx, focalKnown}, settings.quarterTurns, settings.mirrored,
                          failure);
    if (!composed)
        return false;
    pointHomography_ = composed->pointHomographyInForce;

    double left = kInfinity;
    double top = kInfinity;
    double right = -kInfinity;
    double bottom = -kInfinity;
    for (const Point& p : pictureOutline_) {
        Point q;
        // Every outline point must have positive weight, which puts it on the near side of the
        // vanishing line. A single point that fails makes the whole correction fail.
        if (!(composed->transform.weight(p) > 1e-6) || !composed->transform.map(p, &q)) {
            *failure = "the vanishing line crosses the picture";
            return false;
        }
        left = std::min(left, q.x);
        right = std::max(right, q.x);
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y);
    }
    Point mappedCentre;
    composed->transform.map(centre, &mappedCentre);
    Point frameCentre{(left + right) / 2.0, (top + bottom) / 2.0};
    double width = right - left;
    double height = bottom - top;
    // keepCenter centres the frame on the mapped picture centre, wide enough for the farther side:
    // bounds 0..100 around a centre at 30 give a width of 2 * 70 = 140.
    if (k.keepCenter) {
        frameCentre = mappedCentre;
        width = 2.0 * std::max(mappedCentre.x - left, right - mappedCentre.x);
        height = 2.0 * std::max(mappedCentre.y - top, bottom - mappedCentre.y);
    }
    // keepOriginalSize takes precedence over the percentage cap, and the cap can only shrink the
    // frame.
    if (k.keepOriginalSize) {
        width = keystoningInput_.width;
        height = keystoningInput_.height;
    } else if (k.maxSizePercent && *k.maxSizePercent > 0.0) {
        width = std::min(width, keystoningInput_.width * *k.maxSizePercent / 100.0);
        height = std::min(height, keystoningInput_.height * *k.maxSizePercent / 100.0);
    }
    // The comparisons are negated so that a NaN size fails too.
    if (!(width <= kMaxOutputFrameGrowth * keystoningInput_.width) ||
        !(height <= kMaxOutputFrameGrowth * keystoningInput_.height)) {
        *failure = "the corrected picture exceeds the output size bound";
        return false;
    }
    uncropped_ = {roundedSize(width), roundedSize(height)};
    const Point origin{frameCentre.x - uncropped_.width / 2.0, frameCentre.y - uncropped_.height / 2.0};
    // keystoning_ maps keystoning-frame coordinates to uncropped pixels, with the uncropped frame
    // centred on frameCentre.
    keystoning_ = Homography::translation(-origin.x, -origin.y) * composed->transform;
    const auto inverse = keystoning_.inverse();
    if (!inverse) {
        *failure = "the keystoning correction is singular";
        return false;
    }
    uncroppedToKeystoning_ = inverse->normalisedAt(mappedCentre - origin);
    return true;
}

bool CorrectionPipeline::buildCropAndTurns(const CorrectionSettings& settings, std::string* failure)
{
    // Brings any number of turns into 0..3: -1 becomes 3, and 5 becomes 1.
    quarterTurns_ = ((settings.quarterTurns % 4) + 4) % 4;
    mirrored_ = settings.mirrored;
    const Size shownInput = turnedSize(input_, quarterTurns_);
    // Without a ratio the automatic crop keeps the shape of the shown input: 4000x3000 turned once
    // gives 0.75.
    autoCropRatio_ = settings.crop.ratio > 0.0 ? settings.crop.ratio : double(shownInput.width) / shownInput.height;

    crop_ = {0, 0, uncropped_.width, uncropped_.height};
    // An inactive crop keeps the whole uncropped frame. So does an active one that is neither
    // automatic nor given a rectangle.
    if (settings.crop.active) {
        if (settings.crop.automatic) {
            crop_ = autoCropRect();
        } else if (settings.crop.rect) {
            // Cut to the frame before rounding: what lies outside is cut off anyway.
            const Box& r = *settings.crop.rect;
            // The fractions are of the uncropped frame, before turns and mirror: left 0.1 and
            // right 1.2 of 4000 pixels give x 400 and width 3600.
            const auto pixel = [](double fraction, int extent) {
                return int(std::lround(std::clamp(fraction, 0.0, 1.0) * extent));
            };
            const int x0 = pixel(r.left, uncropped_.width);
            const int y0 = pixel(r.top, uncropped_.height);
            crop_ = {x0, y0, pixel(r.right, uncropped_.width) - x0, pixel(r.bottom, uncropped_.height) - y0};
        }
        if (crop_.isEmpty()) {
            *failure = "the crop rectangle is empty";
            return false;
        }
    }
    const Size cropped{crop_.width, crop_.height};
    // Read right to left: final output to the cropped picture, plus the crop offset to uncropped,
    // back through keystoning to its frame, plus its origin to stage coordinates. toInput then
    // undoes the volume and lens stages.
    outputToStages_ = (Homography::translation(keystoningOrigin_.x, keystoningOrigin_.y) * uncroppedToKeystoning_ *
                       Homography::translation(crop_.x, crop_.y) * unorienting(quarterTurns_, mirrored_, cropped));
    return true;
}

Size CorrectionPipeline::outputSize() const
{
    return quarterTurns_ % 2 == 1 ? Size{crop_.height, crop_.width} : Size{crop_.width, crop_.height};
}

bool CorrectionPipeline::inputToStages(Point input, Point* stage, BeyondLensReach beyond) const
{
    Point p = input;
    if (lens_) {
        // The lens runs before the volume here and after it in stagesToInput, so each direction
        // undoes the other.
        const bool reached = beyond == BeyondLensReach::AtItsEdge ? lens_->toCorrectedWithinReach(p, &p)
                                                                  : lens_->toCorrected(p, &p);
        if (!reached)
            return false;
    }
    if (volume_ && !volume_->toCorrected(p, &p))
        return false;
    *stage = p;
    return true;
}

bool CorrectionPipeline::stagesToInput(Point stage, Point* input) const
{
    Point p = stage;
    if (volume_ && !volume_->toSource(p, &p))
        return false;
    if (lens_ && !lens_->toSource(p, &p))
        return false;
    *input = p;
    return true;
}

bool CorrectionPipeline::toInput(Point output, Point* input) const
{
    Point stage;
    return outputToStages_.map(output, &stage) && stagesToInput(stage, input);
}

bool CorrectionPipeline::uncroppedToInput(Point uncropped, Point* input) const
{
    Point k;
    // Skips crop and orientation: uncropped coordinates go straight back through keystoning.
    if (!uncroppedToKeystoning_.map(uncropped, &k))
        return false;
    return stagesToInput(k + keystoningOrigin_, input);
}

bool CorrectionPipeline::outputImageToInput(Point output, Point* input) const
{
    Point uncropped;
    // Unlike toInput this ignores the crop: the output image is the whole uncropped frame turned
    // and mirrored, hence the uncropped size.
    unorienting(quarterTurns_, mirrored_, uncropped_).map(output, &uncropped);
    return uncroppedToInput(uncropped, input);
}

bool CorrectionPipeline::inputToOutputImage(Point input, Point* output) const
{
    Point p;
    if (!inputToStages(input, &p))
        return false;
    p = p - keystoningOrigin_;
    if (!keystoning_.map(p, &p))
        return false;
    // The inverse of the unorienting map turns and mirrors uncropped coordinates into output-image
    // coordinates.
    const auto orienting = unorienting(quarterTurns_, mirrored_, uncropped_).inverse();
    return orienting->map(p, output);
}

std::optional<Homography> CorrectionPipeline::keystoningHomography() const
{
    // Reported only when the composed keystoning had a point homography in force; otherwise
    // nothing is returned, even when keystoning_ is set.
    if (!pointHomography_)
        return std::nullopt;
    return keystoning_;
}

PixelRect CorrectionPipeline::autoCropRect() const
{
    // Computed on the first request at most once per pipeline, and concurrent callers wait for it.
    // build may already have filled it from the previous pipeline.
    std::call_once(autoCropOnce_, [this] { autoCrop_ = computeAutoCrop(); });
    return autoCrop_;
}

PixelRect CorrectionPipeline::computeAutoCrop() const
{
    // Searched on the frame as shown: the search's grid, its rounding and its choice between
    // equally good places then fall alike whichever way the camera stored the picture.
    const Homography shownToUncropped = unorienting(quarterTurns_, mirrored_, uncropped_);
    const double xMax = input_.width - 0.5;
    const double yMax = input_.height - 0.5;
    // The search covers the whole uncropped frame as shown, not the current crop.
    const PixelRect shown =
        largestValidRect(turnedSize(uncropped_, quarterTurns_), autoCropRatio_, [&](Point p) {
            Point q;
            // A point is valid when it maps back onto an input pixel centre, within 1e-6. A point
            // that any stage cannot map is invalid.
            return shownToUncropped.map(p, &q) && uncroppedToInput(q, &q) && q.x >= 0.5 - 1e-6 &&
                   q.y >= 0.5 - 1e-6 && q.x <= xMax + 1e-6 && q.y <= yMax + 1e-6;
        });
    // The rectangle found is mapped back into unturned uncropped pixels, the coordinates that
    // crop_ uses.
    return mappedRect(shownToUncropped, shown);
}

} // namespace Orvo::Render
