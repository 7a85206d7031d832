#include "metadata/IccProfile.h"

#include <cstdint>
#include <cstring>

namespace Orvo {

namespace {

// The fixed header every profile starts with; its size field comes first, the signature "acsp" at 36.
constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kSignatureOffset = 36;

std::uint32_t bigEndian32(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
           std::uint32_t(bytes[3]);
}

} // namespace

bool joinIccChunks(const std::vector<IccChunk>& chunks, IccBytes* profile, std::string* why)
{
    const int count = chunks.empty() ? 0 : chunks.front().count;
    std::vector<const IccChunk*> ordered(std::size_t(count), nullptr);
    for (const IccChunk& chunk : chunks) {
        if (chunk.count != count || chunk.number < 1 || chunk.number > count || ordered[chunk.number - 1]) {
            *why = "its " + std::to_string(chunks.size()) + " chunks are not numbered 1 to " +
                   std::to_string(chunks.size()) + " (one says " + std::to_string(chunk.number) + " of " +
                   std::to_string(chunk.count) + ")";
            return false;
        }
        ordered[chunk.number - 1] = &chunk;
    }
    if (count == 0 || std::size_t(count) != chunks.size()) {
        *why = "chunks of it are missing";
        return false;
    }
    profile->clear();
    for (const IccChunk* chunk : ordered)
        profile->insert(profile->end(), chunk->bytes.begin(), chunk->bytes.end());
    return true;
}

bool checkIccProfile(IccBytes* profile, std::string* why)
{
    if (profile->size() < kHeaderBytes || std::memcmp(profile->data() + kSignatureOffset, "acsp", 4) != 0) {
        *why = "it has no profile header";
        return false;
    }
    const std::uint32_t stated = bigEndian32(profile->data());
    if (stated > profile->size() || stated < kHeaderBytes) {
        *why = "its header states " + std::to_string(stated) + " bytes, it has " + std::to_string(profile->size());
        return false;
    }
    profile->resize(stated);
    return true;
}

} // namespace Orvo
