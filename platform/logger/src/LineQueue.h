#pragma once

// The lines of the log on their way from the threads that log them to the
// file.
//
// Any thread queues a line with one atomic exchange: pushing never waits for
// another thread nor for the file (whether a caller should wait for room
// first is the logger's decision, made from waitingBytes). The lines are taken
// in the order they were queued, by one consumer at a time: the logger's
// writer thread, or a thread that needs the lines in the file at once (a
// crash handler, a caller about to end the process, a thread logging after
// the writer has ended). Looking at and taking lines uses only lock-free
// atomics, so it may be done inside a signal handler; their memory is freed
// later, by a consumer that is not in one.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/types.h>

namespace ORVO_lmrv2 {

class LineQueue
{
public:
    LineQueue();
    ~LineQueue();
    LineQueue(const LineQueue&) = delete;
    LineQueue& operator=(const LineQueue&) = delete;

    // Any thread; allocates.
    void push(std::string line);

    // Lines counted since the start. A line counts as queued before its
    // push returns and before it can be taken, so that once as many lines are
    // taken as were queued at some moment, every line whose push had
    // returned by then is taken.
    std::uint64_t queuedCount() const { return m_queued.load(); }
    std::uint64_t takenCount() const { return m_taken.load(); }
    // Bytes of the lines queued and not taken yet (taken lines may still
    // hold their memory until a consumer frees them).
    std::uint64_t waitingBytes() const;

    // The consumer's role, held by one thread at a time and named by its
    // thread id. Acquiring fails while another thread holds it.
    bool acquireConsumer(pid_t thread);
    void releaseConsumer();
    pid_t consumer() const { return m_consumer.load(); }

    // With the consumer's role: up to `most` of the oldest lines not taken
    // yet, in order, into `lines`; fewer when a line is still being queued.
    // Returns how many.
    size_t peekOldest(const std::string* lines[], size_t most) const;
    // With the consumer's role: the `count` oldest lines, as peekOldest gave
    // them, are taken.
    void take(size_t count);
    // With the consumer's role, outside a signal handler: frees the taken lines.
    void freeTaken();

private:
    struct Node
    {
        std::atomic<Node*> next{nullptr};
        std::string line;
    };

    // From the first node to the newest one: lines taken but not freed, the
    // node of the last line taken (at the start, an empty one), the lines
    // still queued.
    Node* m_first;
    std::atomic<Node*> m_lastTaken;
    std::atomic<Node*> m_newest;
    std::atomic<std::uint64_t> m_queued{0};
    std::atomic<std::uint64_t> m_taken{0};
    std::atomic<std::uint64_t> m_queuedBytes{0};
    std::atomic<std::uint64_t> m_takenBytes{0};
    std::atomic<pid_t> m_consumer{0};
};

} // namespace ORVO_lmrv2
