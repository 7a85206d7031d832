#pragma once

// One run of the bootstrap: pack a container, or take the fitting setup out
// of the own container, start it (after the upgrade question when the product
// is installed already), wait for it and clean up.

#include <string>
#include <vector>

namespace bootstrap {

// `arguments` without the program's own path; returns the exit code: 0 when
// nothing failed (also when the user declined or cancelled, whatever the
// setup returned), 1 after any error.
int runBootstrap(const std::vector<std::string>& arguments);

} // namespace bootstrap
