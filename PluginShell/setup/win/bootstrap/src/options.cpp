/*
 * Turns the bootstrap's argument list into an Options value. parseOptions starts from the defaults
 * and hands each argument in turn to applyOption, which tests the whole-argument options first and
 * then the prefixed ones through hasPrefix. A later argument therefore overwrites what an earlier
 * one set. The packing options and "-fu" also switch off running the setup.
 */
#include "options.h"

namespace bootstrap {

namespace {

// Returns true and stores the text after the prefix in `rest`, so "-pfoo" gives "foo" and a bare
// "-p" gives an empty value; `rest` is left alone on false.
bool hasPrefix(const std::string& argument, const char* prefix, std::string* rest)
{
    const std::string head(prefix);
    // An argument shorter than the prefix compares unequal here, so it never matches.
    if (argument.compare(0, head.size(), head) != 0)
        return false;
    *rest = argument.substr(head.size());
    return true;
}

void applyOption(const std::string& argument, Options& options)
{
    if (argument == "-f32") {
        options.part = PartChoice::Setup32;
        return;
    }
    if (argument == "-f64") {
        options.part = PartChoice::Setup64;
        return;
    }
    if (argument == "-fu") {
        options.part = PartChoice::BareBootstrap;
        options.runAndCleanUp = false;
        return;
    }
    // Only the first matching prefix applies, so for example "-nothing" is read as "-n"; "-c"
    // ignores any text after it.
    std::string rest;
    if (hasPrefix(argument, "-p", &rest)) {
        options.extractionPath = rest;
    } else if (hasPrefix(argument, "-n", &rest)) {
        options.runAndCleanUp = false;
    } else if (hasPrefix(argument, "-a", &rest)) {
        options.setupArguments = rest;
    } else if (hasPrefix(argument, "-i32", &rest)) {
        options.pack = true;
        options.runAndCleanUp = false;
        options.setup32Path = rest;
    } else if (hasPrefix(argument, "-i64", &rest)) {
        options.pack = true;
        options.runAndCleanUp = false;
        options.setup64Path = rest;
    } else if (hasPrefix(argument, "-o", &rest)) {
        options.pack = true;
        options.runAndCleanUp = false;
        options.outputPath = rest;
    } else if (hasPrefix(argument, "-r", &rest)) {
        options.resellerId = rest;
    } else if (hasPrefix(argument, "-c", &rest)) {
        options.console = true;
    }
}

} // namespace

Options parseOptions(const std::vector<std::string>& arguments)
{
    Options options;
    for (const std::string& argument : arguments)
        applyOption(argument, options);
    return options;
}

} // namespace bootstrap
