#pragma once

// Pack mode: joins a bare bootstrap, a header, the reseller identifier and the
// two setups into a container.

#include <string>

namespace bootstrap {

class Progress;

struct PackRequest
{
    std::string bootstrapPath;
    std::string setup32Path;
    std::string setup64Path;
    std::string outputPath;
    std::string resellerId;
};

// The error message; empty when the container was written whole.
std::string packContainer(const PackRequest& request, Progress& progress);

} // namespace bootstrap
