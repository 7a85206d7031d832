#include "LineQueue.h"

#include <utility>

namespace ORVO_lmrv2 {

LineQueue::LineQueue()
    : m_first(new Node), m_lastTaken(m_first), m_newest(m_first)
{
}

LineQueue::~LineQueue()
{
    while (m_first) {
        Node* const next = m_first->next.load();
        delete m_first;
        m_first = next;
    }
}

void LineQueue::push(std::string line)
{
    m_queued.fetch_add(1);
    Node* const node = new Node;
    node->line = std::move(line);
    Node* const previous = m_newest.exchange(node);
    // Until this store the consumer stops at `previous`.
    previous->next.store(node);
}

bool LineQueue::acquireConsumer(pid_t thread)
{
    pid_t none = 0;
    return m_consumer.compare_exchange_strong(none, thread);
}

void LineQueue::releaseConsumer()
{
    m_consumer.store(0);
}

const std::string* LineQueue::oldest() const
{
    const Node* const next = m_lastTaken.load()->next.load();
    return next ? &next->line : nullptr;
}

void LineQueue::takeOldest()
{
    m_lastTaken.store(m_lastTaken.load()->next.load());
    m_taken.fetch_add(1);
}

void LineQueue::freeTaken()
{
    Node* const lastTaken = m_lastTaken.load();
    while (m_first != lastTaken) {
        Node* const next = m_first->next.load();
        delete m_first;
        m_first = next;
    }
}

} // namespace ORVO_lmrv2
