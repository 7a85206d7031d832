#pragma once

#include "Orvo/Dictionary.h"

#include <memory>
#include <string>

namespace Orvo {

class Agent;
class Filter;
class PixelData;
class Progress;
struct TargetRenderState;

// How a target samples: final quality (saving, printing, sizes) or fast
// interactive previews.
enum CorrectionMode {
    kCorrectionModeFinal = 2,
    kCorrectionModeInteractive = 3,
};

// One rendering of an agent's picture with one parameter dictionary.
// Levels are power-of-two reductions: at level s the output is
// max(1, W >> s) x max(1, H >> s). The agent owns its targets.
class ORVO_ENGINE_API Target {
public:
    // Point spaces of ProjectPointCoordinates: the stored picture before the
    // corrections, and the corrected, uncropped output, in level-0 pixels.
    static constexpr const char* kInputImageSpace = "InputImage";
    static constexpr const char* kOutputImageSpace = "OutputImage";

    const std::string& Name() const { return m_name; }
    int GetCorrectionMode() const { return m_correctionMode; }
    Agent* GetAgent() const { return m_agent; }
    Filter* GetFilter() const { return m_filter; }

    bool SetParameters(const Dictionary& parameters);
    const Dictionary& GetParameters() const { return m_parameters; }

    // Output size at `level`; false when the parameters cannot be applied.
    bool ComputeScaledOutputSize(int level, int* width, int* height);
    // Renders the whole output at `level` into `block`, whose size must be
    // the scaled output size.
    bool ComputeScaledOutputImage(PixelData* block, int level, Progress* progress);
    // Renders the region (x, y, width, height) of the level-0 output, given
    // in level-0 pixels as multiples of 2^level, at `level` into `block` of
    // (width >> level) x (height >> level) pixels.
    bool ComputeScaledOutputSubImageBitShiftApprox(PixelData* block, int level, int x, int y, int width, int height,
                                                   Progress* progress);
    // Maps a point between kInputImageSpace and kOutputImageSpace.
    bool ProjectPointCoordinates(int level, const std::string& fromSpace, const std::string& toSpace, float x,
                                 float y, float* outX, float* outY);
    // Output parameters (the last group of ParameterKeys.h) of the last
    // render at `level`; computed now when there is none and `computeIfMissing`.
    Dictionary GetOutputParams(int level, bool computeIfMissing);
    // Computes the output parameters of the current parameters without
    // rendering pixels and adds them to `outputParameters`.
    bool CollectPreparedParameters(int level, Dictionary* outputParameters);

    // The renderer's cached state of this target.
    TargetRenderState& GetRenderState() { return *m_renderState; }

    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

private:
    friend class Agent;
    Target(Agent* agent, const std::string& name, int correctionMode, const Dictionary& parameters, Filter* filter);
    ~Target();

    Agent* m_agent;
    std::string m_name;
    int m_correctionMode;
    Dictionary m_parameters;
    Filter* m_filter;
    std::unique_ptr<TargetRenderState> m_renderState;
};

} // namespace Orvo
