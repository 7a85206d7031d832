/*
 * Turns a RenderJobOrder into a RenderJob by reading the engine's state. The order's source picks
 * the stored parameters and its scale rule picks the reduction. Its render keys are laid over a
 * copy of those parameters before the keystoning projection prepares them. A preview order also
 * borrows its side's kept target, which is created once and stored back into the state, along with
 * that side's known full size and, when asked for, the preview shown last.
 */
#include "renderJob.h"

#include "keystoningProjection.h"

#include "engineHelpers/CEutils.h"

#include "Orvo/ImageIO.h"
#include "utilsDll/logging.h"

#include <algorithm>

namespace {

// A snapshot order with an empty name falls back to the before picture's parameters. A missing
// snapshot asserts and yields an empty dictionary.
Orvo::Dictionary storedParameters(const RenderJobOrder& order, const EngineState& state)
{
    switch (order.source) {
    case RenderJobOrder::Source::Initial: return state.initialParameters;
    case RenderJobOrder::Source::Result: return state.resultParameters;
    case RenderJobOrder::Source::Snapshot: break;
    }
    if (order.snapshotName.empty())
        return state.initialParameters;
    const auto snapshot = state.snapshots.find(order.snapshotName);
    ASSERT_X_RETURN_VALUE(snapshot != state.snapshots.end(), "snapshot gone before its image was made",
                          Orvo::Dictionary());
    return snapshot->second;
}

// Without a picture, the Preview and SnapshotImage rules assert and give 0.
int jobScale(const RenderJobOrder& order, const EngineState& state)
{
    if (order.scaleRule == RenderJobOrder::Scale::Given)
        return order.scale;
    ASSERT_X_RETURN_VALUE(state.picture, "a scale for the picture without a picture", 0);
    if (order.scaleRule == RenderJobOrder::Scale::Preview)
        return Orvo::LowScaleForImage(state.picture->image());
    const int longerSide = std::max(state.picture->width(), state.picture->height());
    ASSERT_X(longerSide != 0, "snapshot image of an empty picture");
    return snapshotImageScale(longerSide);
}

QSize knownSize(const PixelSize& size)
{
    return QSize(size.width, size.height);
}

} // namespace

// Halves until the longer side is at most 500, then backs off one step if that dropped it below
// 499. For example, 4000 gives 3 (500), 3000 gives 2 (750 rather than 375), 998 gives 1 (499), and
// any side up to 500 gives 0.
int snapshotImageScale(int longerSide)
{
    int scale = 0;
    while ((longerSide >> scale) > 500)
        ++scale;
    if (scale != 0 && (longerSide >> scale) < 499)
        --scale;
    return scale;
}

std::shared_ptr<const RenderJob> makeRenderJob(const RenderJobOrder& order, EngineState& state,
                                               KeystoningProjection& projection, Orvo::Filter* filter)
{
    auto job = std::make_shared<RenderJob>();
    job->storedParameters = storedParameters(order, state);
    job->keystoningPoints = state.keystoningPoints;
    job->scale = jobScale(order, state);
    job->region = order.region;
    job->correctionMode = order.correctionMode;
    job->sampleType = order.sampleType;
    job->sampleLayout = order.sampleLayout;
    job->picture = state.picture;
    job->agent = state.agent;

    // Render keys go onto a copy, so storedParameters stays as the engine keeps it.
    Orvo::Dictionary drawn = job->storedParameters;
    drawn.AddEntriesFromDictionary(order.renderKeys);
    QSize keystoningInputSize;
    const Orvo::Dictionary prepared =
        projection.prepare(drawn, job->keystoningPoints, state, filter, &keystoningInputSize);
    job->keystoningValid = isKeystoningConfigurationValid(prepared, keystoningInputSize);
    job->parameters = parametersWithoutHistogram(prepared);

    if (order.keptTargetSide) {
        const bool initial = *order.keptTargetSide;
        std::shared_ptr<TargetLease>& kept = initial ? state.initialPreviewTarget : state.resultPreviewTarget;
        // The target is made only on first use and only when there is an agent; otherwise the job
        // gets no kept target.
        if (!kept && job->agent)
            kept = std::make_shared<TargetLease>(job->agent, Orvo::kCorrectionModeInteractive, job->parameters,
                                                 filter);
        job->keptTarget = kept;
        job->knownFullSize = knownSize(initial ? state.initialSize : state.resultSize);
        if (order.comparedWithShownPreview)
            job->shownPreview = initial ? state.shownInitialPreview : state.shownResultPreview;
    }
    return job;
}
