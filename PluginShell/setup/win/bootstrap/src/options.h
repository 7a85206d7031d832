#pragma once

// The bootstrap's command line. Exact options ("-f32", "-f64", "-fu") are
// compared whole; the others are known by their first two (or four)
// characters and take the rest of the same argument as their value. Later
// options replace earlier ones; unknown arguments are ignored.

#include <string>
#include <vector>

namespace bootstrap {

enum class PartChoice
{
    Automatic,
    Setup32,
    Setup64,
    BareBootstrap,
};

struct Options
{
    PartChoice part = PartChoice::Automatic;
    bool runAndCleanUp = true; // start the setup, then remove what was extracted
    bool pack = false;
    bool console = false;      // errors on the standard output
    std::string setup32Path;
    std::string setup64Path;
    std::string outputPath;
    std::string extractionPath;
    std::string setupArguments;
    std::string resellerId;
};

// `arguments` without the program's own path.
Options parseOptions(const std::vector<std::string>& arguments);

} // namespace bootstrap
