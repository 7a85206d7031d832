#include "BenchRegistry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

std::vector<BenchGroup::Entry>& registry()
{
    static std::vector<BenchGroup::Entry> groups;
    return groups;
}

} // namespace

void BenchContext::report(const std::string& name, double value) const
{
    std::printf("%s=%.4g\n", name.c_str(), value);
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

double medianMilliseconds(int runs, const std::function<void()>& body)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    return times.empty() ? 0.0 : times[times.size() / 2];
}
