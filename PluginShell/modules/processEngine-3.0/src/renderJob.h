#pragma once

#include "engineState.h"
#include "processEngine/targetLease.h"

#include "Orvo/Dictionary.h"
#include "Orvo/PixelData.h"
#include "Orvo/Target.h"
#include "standalone/orvoImageProxy.h"

#include <QRect>
#include <QSize>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvo {
class Agent;
class Filter;
} // namespace Orvo

class KeystoningProjection;

// What a kind of render asks of the engine's state: which parameters it
// draws, what it adds to them, at which scale and in which region, with
// which target and into which pixels. A task is given its order when it is
// asked for; its job is made from it when it starts.
struct RenderJobOrder
{
    enum class Source
    {
        Initial,
        Result,
        // A snapshot's parameters, or the before picture's own when the name is empty.
        Snapshot,
    };
    enum class Scale
    {
        // `scale` as given.
        Given,
        // The framework's preview level for the picture.
        Preview,
        // The coarsest power-of-two reduction that keeps the picture's longer side at least 499 pixels.
        SnapshotImage,
    };

    Source source = Source::Result;
    std::string snapshotName;
    // Set on top of the parameters drawn (a print's size, a save's profile).
    Orvo::Dictionary renderKeys;
    Scale scaleRule = Scale::Given;
    int scale = 0;
    // Of the full-size output; null for the whole output.
    QRect region;
    // The preview side (true: before) whose kept target the render borrows;
    // none for a render with a target of its own, in `correctionMode`.
    std::optional<bool> keptTargetSide;
    int correctionMode = Orvo::kCorrectionModeInteractive;
    // A preview's job holds the preview of its side shown last, which the
    // render's pixels are compared with.
    bool comparedWithShownPreview = false;
    // Sample type and layout of the rendered pixels.
    int sampleType = Orvo::kSampleTypeUInt8;
    int sampleLayout = Orvo::kSampleLayoutRGBInterleaved;
};

// What one render draws, made on the GUI thread just before the render
// starts and never changed afterwards: a change made while it renders is
// the next render's.
struct RenderJob
{
    // The parameters and keystoning points as the engine keeps them (a
    // written file makes them the saved state).
    Orvo::Dictionary storedParameters;
    std::vector<NormalizedPoint> keystoningPoints;
    // The parameters the render hands the engine: ready for processing with
    // the keystoning points above, without the histogram.
    Orvo::Dictionary parameters;
    // False when the keystoning points make no valid correction: nothing is rendered.
    bool keystoningValid = true;
    // Power-of-two reduction and region of the full-size output (the whole
    // output when null or invalid).
    int scale = 0;
    QRect region;
    // The kept target of a preview side, lent to this render; null for the
    // renders that make a target of their own, in `correctionMode`.
    std::shared_ptr<TargetLease> keptTarget;
    int correctionMode = Orvo::kCorrectionModeInteractive;
    int sampleType = Orvo::kSampleTypeUInt8;
    int sampleLayout = Orvo::kSampleLayoutRGBInterleaved;
    // The full size of the kept target's side as the engine knew it.
    QSize knownFullSize;
    // Of a preview compared with it: the one of its side shown last.
    std::shared_ptr<Orvo::PixelData> shownPreview;
    // The picture and the agent when the render was asked for.
    OrvoImagePtr picture;
    std::shared_ptr<Orvo::Agent> agent;
};

// The scale of a snapshot image of a picture whose longer side is `longerSide` pixels.
int snapshotImageScale(int longerSide);

// Makes the job of `order` from the engine's state (GUI thread): the stored
// parameters it names and the keystoning points, prepared together. A
// preview side's target is made on first use and kept in `state`.
std::shared_ptr<const RenderJob> makeRenderJob(const RenderJobOrder& order, EngineState& state,
                                               KeystoningProjection& projection, Orvo::Filter* filter);
