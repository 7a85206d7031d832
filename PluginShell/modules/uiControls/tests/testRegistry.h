#pragma once

// One test program for the whole control kit: each test class registers
// itself here, and the program runs the class named by its first argument
// (each is its own CTest entry, so they run in parallel), or all of them.

#include <QObject>

#include <functional>

class QObject;

struct TestRegistration
{
    TestRegistration(const char* name, std::function<QObject*()> create);
};

#define LMRV_REGISTER_TEST(Class) static const TestRegistration registration##Class(#Class, [] { return new Class; })

class RecordingLogger;
// The program's logger: assertion lines of the code under test land here.
RecordingLogger& testLogger();
