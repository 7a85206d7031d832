#pragma once

// Process-wide singletons. A class T that is held here makes both templates
// its friends and keeps its constructor and destructor private.
//
// The templates have default visibility, so for a T that its library exports
// every binary of the process (the program, the shared library, the plug-in
// library) reaches the one same object; with the hidden default of the build
// each binary would build its own.

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <utility>

// One object of T for the whole process, built on the first call and
// destroyed at the end of the process. Not safe to create from two threads.
template <class T>
class __attribute__((visibility("default"))) SingleThreadSingleton
{
public:
    static T& instance()
    {
        static T t;
        return t;
    }

protected:
    SingleThreadSingleton() = default;
};

// The same object as SingleThreadSingleton<T>, reachable from any thread:
// creation is checked twice, the second time under a mutex.
template <class T>
class __attribute__((visibility("default"))) MultiThreadSingleton
{
public:
    static T& instance()
    {
        static std::atomic<T*> pt{nullptr};
        T* object = pt.load(std::memory_order_acquire);
        if (!object) {
            QMutexLocker lock(&m_mutex);
            object = pt.load(std::memory_order_relaxed);
            if (!object) {
                object = &SingleThreadSingleton<T>::instance();
                pt.store(object, std::memory_order_release);
            }
        }
        return *object;
    }

protected:
    MultiThreadSingleton() = default;

private:
    static QMutex m_mutex;
};

template <class T>
QMutex MultiThreadSingleton<T>::m_mutex;

// One heap object of the QObject class T, built on the first call and
// destroyed by release(); the next call builds a fresh one. For objects that
// keep widgets or views: they must not outlive the application object, so an
// object built while an application exists releases itself at the
// application's aboutToQuit. Tests release it between cases. GUI thread only.
template <class T>
class __attribute__((visibility("default"))) ReleasableSingleton
{
public:
    static T* instance()
    {
        if (!s_object) {
            s_object = new T;
            if (QCoreApplication* application = QCoreApplication::instance())
                QObject::connect(application, &QCoreApplication::aboutToQuit, s_object, &release);
        }
        return s_object;
    }

    static void release() { delete std::exchange(s_object, nullptr); }

    static bool exists() { return s_object != nullptr; }

protected:
    ReleasableSingleton() = default;

private:
    static inline T* s_object = nullptr;
};
