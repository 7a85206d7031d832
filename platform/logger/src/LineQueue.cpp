/*
 * Keeps lines in a linked list that begins with an empty node: a producer swaps its node into
 * m_newest and then links it behind the previous one, and the consumer walks on from m_lastTaken,
 * moves it forward on take and deletes the nodes before it on freeTaken.
 */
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
    Node* const node = new Node;
    node->line = std::move(line);
    // Counted before the node is linked, so the counts never trail a line the consumer can reach.
    m_queuedBytes.fetch_add(node->line.size());
    m_queued.fetch_add(1);
    Node* const previous = m_newest.exchange(node);
    // Until this store the consumer stops at `previous`.
    previous->next.store(node);
}

std::uint64_t LineQueue::waitingBytes() const
{
    // A line's bytes count as queued before they can count as taken: read in
    // this order, the difference is never negative.
    const std::uint64_t taken = m_takenBytes.load();
    return m_queuedBytes.load() - taken;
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

size_t LineQueue::peekOldest(const std::string* lines[], size_t most) const
{
    size_t count = 0;
    const Node* node = m_lastTaken.load();
    while (count < most) {
        // A null next ends the walk, also where a push has swapped m_newest but not linked its
        // node yet.
        node = node->next.load();
        if (!node)
            break;
        lines[count++] = &node->line;
    }
    return count;
}

void LineQueue::take(size_t count)
{
    Node* node = m_lastTaken.load();
    std::uint64_t bytes = 0;
    for (size_t i = 0; i < count; ++i) {
        node = node->next.load();
        bytes += node->line.size();
    }
    m_lastTaken.store(node);
    m_takenBytes.fetch_add(bytes);
    m_taken.fetch_add(count);
}

void LineQueue::freeTaken()
{
    Node* const lastTaken = m_lastTaken.load();
    // The last taken node stays, as the start of the next walk.
    while (m_first != lastTaken) {
        Node* const next = m_first->next.load();
        delete m_first;
        m_first = next;
    }
}

} // namespace ORVO_lmrv2
