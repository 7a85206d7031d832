#pragma once

// Qt's own synchronisation (the hand-over of a task to the thread pool, a queued call) runs
// inside Qt's library, which the thread sanitizer cannot see into. Where the engine relies
// on it, these tell the sanitizer the order Qt guarantees; in other builds they are nothing.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
inline void threadCheckAcquire(const void* token)
{
    __tsan_acquire(const_cast<void*>(token));
}
inline void threadCheckRelease(const void* token)
{
    __tsan_release(const_cast<void*>(token));
}
#else
inline void threadCheckAcquire(const void*) {}
inline void threadCheckRelease(const void*) {}
#endif

