#pragma once

// Lets threads sleep until a condition holds that other threads make true by
// changing atomics, without a lock; whoever changes them calls notifyAll,
// which costs one atomic load while nobody waits.
//
// No wake-up is lost: a waiter counts itself and tests the condition while it
// holds the mutex; a notifier has changed the condition's atomics (seq_cst)
// before it reads the count, and notifies under the mutex. So either the
// waiter sees the change, or the notifier sees the waiter and its notice
// comes once the waiter sleeps.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace ORVO_lmrv2 {

class ConditionWake
{
public:
    // Returns once `condition()` holds. With `recheck` above zero the
    // condition is also tested that often, for changes made by a thread that
    // cannot notify (a signal handler).
    template <class Condition>
    void waitUntil(const Condition& condition, std::chrono::milliseconds recheck = std::chrono::milliseconds(0))
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_waiters.fetch_add(1);
        while (!condition()) {
            if (recheck.count() > 0)
                m_changed.wait_for(lock, recheck);
            else
                m_changed.wait(lock);
        }
        m_waiters.fetch_sub(1);
    }

    // After the condition's atomics have changed.
    void notifyAll()
    {
        if (m_waiters.load() == 0)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::atomic<int> m_waiters{0};
};

} // namespace ORVO_lmrv2
