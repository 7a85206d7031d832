#pragma once

#include "Orvo/Dictionary.h"

#include <memory>
#include <string>

namespace Orvo {
class Agent;
class Filter;
class Target;
} // namespace Orvo

// One target of an agent, held for as long as the lease lives: the target
// leaves the agent, with its caches, when the lease ends, whichever way its
// holder goes (a render that ends, fails or is cancelled, a picture that is
// closed or replaced). The lease keeps the agent alive for that. A target is
// used by one thread at a time: whoever holds the lease.
class TargetLease
{
public:
    TargetLease() = default;
    // A new target of the agent (under `name` when one is given); an empty
    // lease when the agent gives none.
    TargetLease(std::shared_ptr<Orvo::Agent> agent, int correctionMode, const Orvo::Dictionary& parameters,
                Orvo::Filter* filter, const std::string& name = std::string());
    ~TargetLease();
    TargetLease(TargetLease&& other) noexcept;
    TargetLease& operator=(TargetLease&& other) noexcept;
    TargetLease(const TargetLease&) = delete;
    TargetLease& operator=(const TargetLease&) = delete;

    Orvo::Target* get() const { return m_target; }
    Orvo::Target* operator->() const { return m_target; }
    explicit operator bool() const { return m_target != nullptr; }

    // Gives the target these parameters, unless it has them already.
    void update(const Orvo::Dictionary& parameters);
    // The target leaves the agent now.
    void reset();

private:
    std::shared_ptr<Orvo::Agent> m_agent;
    Orvo::Target* m_target = nullptr;
};
