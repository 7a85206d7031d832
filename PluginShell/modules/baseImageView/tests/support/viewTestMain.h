#pragma once

// The main function of a view test program: the correction engine started,
// the test application with its process engine, then the test objects in
// turn. "-class Name" (taken off before QtTest sees the arguments) runs one
// test object alone, so CTest can run the objects in parallel.

#include "engineSession.h"
#include "viewTestApplication.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

using TestObjectFactory = std::function<std::unique_ptr<QObject>()>;

int runViewTests(int argc, char** argv, const std::vector<TestObjectFactory>& factories);

template <class T>
TestObjectFactory testObject()
{
    return [] { return std::unique_ptr<QObject>(new T); };
}
