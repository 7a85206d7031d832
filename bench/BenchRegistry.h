#pragma once

#include <functional>
#include <string>
#include <vector>

// The benchmark program's groups of figures. Each group lives in a file of
// its own and registers itself with a static BenchGroup object:
//
//     static BenchGroup group("jpeg", [](const BenchContext& context) { ... });
//
// A group prints its figures with context.report(name, value).

struct BenchContext {
    // Worker threads the engine runs with (--threads N, default all cores).
    int threads = 0;
    // Folder for the pictures a group makes; removed after the run.
    std::string workFolder;

    void report(const std::string& name, double value) const;
};

class BenchGroup {
public:
    using Body = std::function<void(const BenchContext&)>;
    BenchGroup(const std::string& name, Body body);

    struct Entry {
        std::string name;
        Body body;
    };
    static const std::vector<Entry>& all();
};

// The middle value (the upper one of an even count); 0 for none.
double medianOf(std::vector<double> values);

// Median wall time of `runs` calls of `body`, in milliseconds.
double medianMilliseconds(int runs, const std::function<void()>& body);

// Fastest wall times of `runs` rounds that call `first` then `second`, so
// that both meet the same machine state (clock speed, caches, other load);
// the fastest run is the one least disturbed by the rest of the machine.
struct PairedTimes {
    double firstMs;
    double secondMs;
};
PairedTimes pairedFastestMilliseconds(int runs, const std::function<void()>& first,
                                     const std::function<void()>& second);

// The same for any number of bodies: fastest wall time of each over `runs`
// rounds that call every body in turn.
std::vector<double> interleavedFastestMilliseconds(int runs, const std::vector<std::function<void()>>& bodies);
