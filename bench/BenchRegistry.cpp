/*
 * Keeps the list of named benchmark groups and the timing helpers they share. Each BenchGroup
 * constructor appends its name and body to one list, which all() returns in the order of
 * registration; times are taken on the steady clock and reduced to medians.
 */
#include "BenchRegistry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

std::vector<BenchGroup::Entry>& registry()
{
    // A function-local static is built on first use, so static BenchGroup objects in any file can
    // register safely whatever the order of static initialisation.
    static std::vector<BenchGroup::Entry> groups;
    return groups;
}

} // namespace

void BenchContext::report(const std::string& name, double value) const
{
    std::printf("%s=%.4g\n", name.c_str(), value);
    // Flushing after each figure puts it out at once, even if a later group fails.
    std::fflush(stdout);
}

BenchGroup::BenchGroup(const std::string& name, Body body)
{
    registry().push_back({name, std::move(body)});
}

const std::vector<BenchGroup::Entry>& BenchGroup::all()
{
    return registry();
}

namespace {

double millisecondsOf(const std::function<void()>& body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // An even count gives the upper middle: {1, 2, 3, 4} yields index 2, that is 3.
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double medianMilliseconds(int runs, const std::function<void()>& body)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(millisecondsOf(body));
    return medianOf(times);
}

std::vector<double> interleavedMedianMilliseconds(int runs, const std::vector<std::function<void()>>& bodies)
{
    std::vector<std::vector<double>> times(bodies.size());
    for (int i = 0; i < runs; ++i)
        for (std::size_t b = 0; b < bodies.size(); ++b)
            times[b].push_back(millisecondsOf(bodies[b]));
    std::vector<double> result;
    for (const std::vector<double>& bodyTimes : times)
        result.push_back(medianOf(bodyTimes));
    return result;
}
