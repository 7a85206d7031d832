#pragma once

namespace Orvo {

// Prepares the metadata library once per process: thread-safe XMP toolkit,
// its messages routed into the framework's log. Every metadata entry point
// calls it first.
void ensureMetadataLibrary();

} // namespace Orvo
