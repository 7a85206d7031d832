/*
 * Manages an agent's picture and its named targets. The agent retains the picture it is made with.
 * On destruction it releases that picture and any whole picture set later, and GetImage prefers
 * the whole picture. Targets are created and owned by the agent in a name-keyed map guarded by the
 * private mutex. Callers get raw pointers that stay valid only until RemoveTarget or the agent's
 * destructor deletes the target.
 */
#include "Orvo/Agent.h"

#include "AgentPrivate.h"
#include "EngineLog.h"
#include "Orvo/Image.h"

namespace Orvo {

Agent::Agent(Image* image) : m_private(new Private)
{
    m_private->image = image;
    if (image)
        image->Retain();
}

Agent::~Agent()
{
    // The map holds the only owning pointers, so every target is deleted here.
    for (auto& entry : m_private->targets)
        delete entry.second;
    m_private->targets.clear();
    m_private->profile.clear();
    if (m_private->image)
        m_private->image->Release();
    if (Image* whole = m_private->wholeImage.load())
        whole->Release();
}

Image* Agent::GetImage() const
{
    Image* whole = m_private->wholeImage.load();
    return whole ? whole : m_private->image;
}

// Picks the first generated "TargetN" name not already in the map; the counter only grows. The
// lock is dropped before the named overload runs, which checks again under the lock, so a name
// taken in between makes this return nullptr.
Target* Agent::AddTarget(int correctionMode, const Dictionary& parameters, Filter* filter)
{
    std::string name;
    {
        std::lock_guard<std::mutex> lock(m_private->mutex);
        do {
            name = "Target" + std::to_string(m_private->nextTargetNumber++);
        } while (m_private->targets.count(name) != 0);
    }
    return AddTarget(name, correctionMode, parameters, filter);
}

Target* Agent::AddTarget(const std::string& name, int correctionMode, const Dictionary& parameters, Filter* filter)
{
    // These checks read no shared state, so they run before the lock is taken.
    if (!m_private->image || name.empty()) {
        engineLog(kLogLevelWarning, "cannot add target \"%s\": no picture or no name", name.c_str());
        return nullptr;
    }
    if (correctionMode != kCorrectionModeFinal && correctionMode != kCorrectionModeInteractive) {
        engineLog(kLogLevelWarning, "cannot add target \"%s\": unknown correction mode %d", name.c_str(),
                  correctionMode);
        return nullptr;
    }
    // The name check and the insertion share one lock, so two callers cannot both add the same
    // name.
    std::lock_guard<std::mutex> lock(m_private->mutex);
    if (m_private->targets.count(name) != 0) {
        engineLog(kLogLevelWarning, "cannot add target \"%s\": the name is taken", name.c_str());
        return nullptr;
    }
    Target* target = new Target(this, name, correctionMode, parameters, filter);
    m_private->targets[name] = target;
    return target;
}

Target* Agent::GetTarget(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_private->mutex);
    const auto found = m_private->targets.find(name);
    return found == m_private->targets.end() ? nullptr : found->second;
}

std::size_t Agent::TargetCount() const
{
    std::lock_guard<std::mutex> lock(m_private->mutex);
    return m_private->targets.size();
}

// The target is unlinked under the lock but deleted after it is released, so its destructor runs
// without the mutex; pointers obtained earlier from GetTarget dangle afterwards.
bool Agent::RemoveTarget(const std::string& name)
{
    Target* removed = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_private->mutex);
        const auto found = m_private->targets.find(name);
        if (found == m_private->targets.end())
            return false;
        removed = found->second;
        m_private->targets.erase(found);
    }
    delete removed;
    return true;
}

// Returns false when no target has that name; otherwise it returns what SetParameters reports.
bool Agent::UpdateParameters(const std::string& targetName, const Dictionary& parameters)
{
    Target* target = GetTarget(targetName);
    return target && target->SetParameters(parameters);
}

} // namespace Orvo
