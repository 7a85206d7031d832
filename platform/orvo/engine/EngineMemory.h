#pragma once

#include <cstddef>

namespace Orvo {

namespace Render {
class LevelCache;
} // namespace Render

// The engine's two memory pools, as Engine::Initialize configured them.

// The reduced levels of every picture, kept within the tile pool's limit.
Render::LevelCache& engineLevelCache();
// Bytes the working buffer of one render may take: the algorithm pool's limit.
std::size_t renderWorkingBytes();

} // namespace Orvo
