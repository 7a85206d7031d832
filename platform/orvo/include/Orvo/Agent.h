#pragma once

#include "Orvo/Dictionary.h"

#include <cstddef>
#include <memory>
#include <string>

namespace Orvo {

class CalibrationModule;
class Exif;
class Filter;
class Image;
class Progress;
class Target;
class ThreadGraph;

// Orientation in which a calibration is applied, relative to the stored picture.
enum class ImageOrientation {
    kNone = 0,
    kRotated90 = 1,
    kRotated180 = 2,
    kRotated270 = 3,
};

// How SetProfileWithOrientationCompensation finds the sensor's orientation.
enum ProfileOrientationMode {
    kProfileOrientationGiven = 0,    // the orientation argument as it stands
    kProfileOrientationFromExif = 1, // the picture's EXIF orientation, then the argument on top
};

// A region of the level-0 output, in pixels.
struct Region {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The engine's handle on one picture: its calibration profile and its
// rendering targets. The picture must outlive the agent (the agent also
// holds a reference to it). Targets belong to the agent until RemoveTarget.
// Adding, finding and removing targets is safe from several threads; one
// target is used by one thread at a time.
class ORVO_ENGINE_API Agent {
public:
    explicit Agent(Image* image);
    ~Agent();
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;

    // The whole picture once CompleteImage gave it, the picture the agent was made with before.
    Image* GetImage() const;

    // An agent may be made with a picture decoded at a reduced size (LoadSmallImage), so that
    // its first previews need not wait for the whole decode; its corrections have the
    // geometry of the whole picture all the same. This gives it the whole picture of the same
    // file (LoadFullImage), taking a reference: renders begun from now on sample it, renders
    // under way end on the reduced pixels. Until then, finer previews than the reduced
    // picture upsample it and final-quality renders fail. False, and nothing changed, when
    // the agent's picture is not a reduced one or `image` has no pixels of its whole size;
    // safe while other threads render the agent's targets.
    bool CompleteImage(Image* image);

    // The calibration module the "Auto" distortion uses, or null.
    CalibrationModule* GetProfile() const;
    // Takes a reference to `module` (null removes the profile).
    bool SetProfile(CalibrationModule* module);
    bool SetProfileWithOrientationCompensation(CalibrationModule* module, const Exif* exif, int orientationMode,
                                               ImageOrientation orientation);

    // A new target with an engine-chosen name (see Target::Name), or null.
    Target* AddTarget(int correctionMode, const Dictionary& parameters, Filter* filter);
    // A new target under `name`; null when the name is taken.
    Target* AddTarget(const std::string& name, int correctionMode, const Dictionary& parameters, Filter* filter);
    Target* GetTarget(const std::string& name) const;
    std::size_t TargetCount() const;
    // Deletes the target; false when there is none of that name.
    bool RemoveTarget(const std::string& name);
    bool UpdateParameters(const std::string& targetName, const Dictionary& parameters);

    // Adds to `graph` the work of rendering the named target at `level`
    // (the whole output when `region` is null) for its output parameters;
    // `outputName` labels the work in log lines.
    bool ScheduleProcess(const std::string& targetName, int level, const Region* region,
                         const std::string& outputName, ThreadGraph* graph, Progress* progress);
    // The output parameters of the named target's last render at `level`.
    Dictionary GetOutputParameters(const std::string& targetName, int level);

    struct Private;
    Private& GetPrivate() { return *m_private; }

private:
    std::unique_ptr<Private> m_private;
};

} // namespace Orvo
