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

// Median wall time of each body over `runs` rounds that call every body in turn, so that all
// meet the same machine states (clock speed, caches, the other load of a shared machine).
std::vector<double> interleavedMedianMilliseconds(int runs, const std::vector<std::function<void()>>& bodies);
