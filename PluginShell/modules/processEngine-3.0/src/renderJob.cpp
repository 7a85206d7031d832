#include "renderJob.h"

#include "keystoningProjection.h"

#include "engineHelpers/CEutils.h"

#include "Orvo/ImageIO.h"
#include "utilsDll/logging.h"

#include <algorithm>

namespace {

Orvo::Dictionary storedParameters(const RenderJobSpec& spec, const EngineState& state)
{
    switch (spec.source) {
    case RenderJobSpec::Source::Initial: return state.initialParameters;
    case RenderJobSpec::Source::Result: return state.resultParameters;
    case RenderJobSpec::Source::Snapshot: break;
    }
    if (spec.snapshotName.empty())
        return state.initialParameters;
    const auto snapshot = state.snapshots.find(spec.snapshotName);
    ASSERT_X_RETURN_VALUE(snapshot != state.snapshots.end(), "snapshot gone before its image was made",
                          Orvo::Dictionary());
    return snapshot->second;
}

int jobScale(const RenderJobSpec& spec, const EngineState& state)
{
    if (spec.scaleRule == RenderJobSpec::Scale::Given)
        return spec.scale;
    ASSERT_X_RETURN_VALUE(state.picture, "a scale for the picture without a picture", 0);
    if (spec.scaleRule == RenderJobSpec::Scale::Preview)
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

int snapshotImageScale(int longerSide)
{
    int scale = 0;
    while ((longerSide >> scale) > 500)
        ++scale;
    if (scale != 0 && (longerSide >> scale) < 499)
        --scale;
    return scale;
}

std::shared_ptr<const RenderJob> makeRenderJob(const RenderJobSpec& spec, EngineState& state,
                                               KeystoningProjection& projection, Orvo::Filter* filter)
{
    auto job = std::make_shared<RenderJob>();
    job->storedParameters = storedParameters(spec, state);
    job->keystoningPoints = state.keystoningPoints;
    job->scale = jobScale(spec, state);
    job->region = spec.region;
    job->correctionMode = spec.correctionMode;
    job->sampleType = spec.sampleType;
    job->sampleLayout = spec.sampleLayout;
    job->picture = state.picture;
    job->agent = state.agent;

    Orvo::Dictionary drawn = job->storedParameters;
    drawn.AddEntriesFromDictionary(spec.renderKeys);
    QSize keystoningInputSize;
    const Orvo::Dictionary prepared =
        projection.prepare(drawn, job->keystoningPoints, state, filter, &keystoningInputSize);
    job->keystoningValid = isKeystoningConfigurationValid(prepared, keystoningInputSize);
    job->parameters = parametersWithoutHistogram(prepared);

    if (spec.keptTargetSide) {
        const bool initial = *spec.keptTargetSide;
        std::shared_ptr<TargetLease>& kept = initial ? state.initialPreviewTarget : state.resultPreviewTarget;
        if (!kept && job->agent)
            kept = std::make_shared<TargetLease>(job->agent, Orvo::kCorrectionModeInteractive, job->parameters,
                                                 filter);
        job->keptTarget = kept;
        job->knownFullSize = knownSize(initial ? state.initialSize : state.resultSize);
        if (spec.comparedWithShownPreview)
            job->shownPreview = initial ? state.shownInitialPreview : state.shownResultPreview;
    }
    return job;
}
