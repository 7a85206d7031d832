/*
 * Ties one target to an agent for the lease's lifetime: the constructor adds the target, named or
 * unnamed, and reset removes it by name and drops the agent. A move carries both over and leaves
 * the source empty, so its destructor removes nothing. A null agent or a failed AddTarget leaves
 * an empty lease on which update and reset do nothing.
 */
#include "processEngine/targetLease.h"

#include "Orvo/Agent.h"
#include "Orvo/Target.h"

#include <utility>

TargetLease::TargetLease(std::shared_ptr<Orvo::Agent> agent, int correctionMode, const Orvo::Dictionary& parameters,
                         Orvo::Filter* filter, const std::string& name)
    : m_agent(std::move(agent))
{
    if (!m_agent)
        return;
    m_target = name.empty() ? m_agent->AddTarget(correctionMode, parameters, filter)
                            : m_agent->AddTarget(name, correctionMode, parameters, filter);
    // The agent is dropped too, so an empty lease holds neither; reset reaches m_agent only when
    // m_target is set.
    if (!m_target)
        m_agent.reset();
}

TargetLease::~TargetLease()
{
    reset();
}

TargetLease::TargetLease(TargetLease&& other) noexcept
    : m_agent(std::move(other.m_agent)), m_target(std::exchange(other.m_target, nullptr))
{
}

TargetLease& TargetLease::operator=(TargetLease&& other) noexcept
{
    if (this != &other) {
        // Removes the target this lease held before taking over the other's; the self-check keeps
        // a self-move from removing its own target.
        reset();
        m_agent = std::move(other.m_agent);
        m_target = std::exchange(other.m_target, nullptr);
    }
    return *this;
}

void TargetLease::update(const Orvo::Dictionary& parameters)
{
    if (m_target && m_target->GetParameters() != parameters)
        m_target->SetParameters(parameters);
}

void TargetLease::reset()
{
    if (m_target)
        m_agent->RemoveTarget(m_target->Name());
    m_target = nullptr;
    m_agent.reset();
}
