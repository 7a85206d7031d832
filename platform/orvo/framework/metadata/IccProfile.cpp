/*
 * Rebuilds an ICC profile from the chunks of a JPEG's APP2 segments. copiesOf splits the chunk
 * list into copies wherever a number repeats. joinCopy orders one copy's chunks by number and
 * joins their bytes. checkIccProfile checks the header and trims padding. joinIccChunks tries the
 * copies in order and returns the first that passes both steps. Otherwise it reports why the first
 * copy failed.
 */
#include "metadata/IccProfile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Orvo {

namespace {

// The fixed header every profile starts with; its size field comes first, the signature "acsp" at 36.
constexpr std::size_t kIccHeaderBytes = 128;
constexpr std::size_t kSignatureOffset = 36;

// Reads four bytes with the most significant first, the order the profile header's size field
// uses.
std::uint32_t bigEndian32(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
           std::uint32_t(bytes[3]);
}

// The profile one copy's chunks make when they are numbered 1 to N of N, each number once.
bool joinCopy(const std::vector<const IccChunk*>& chunks, IccBytes* profile, std::string* why)
{
    // The first chunk's count is the one all the others must agree with. No chunks gives 0, which
    // is rejected below.
    const int count = chunks.empty() ? 0 : chunks.front()->count;
    std::vector<const IccChunk*> ordered(std::size_t(count), nullptr);
    for (const IccChunk* chunk : chunks) {
        // A chunk is rejected when its count differs, its number falls outside 1 to count, or its
        // slot is already filled. For example, chunks 1 of 2 and 1 of 3 fail on the count.
        if (chunk->count != count || chunk->number < 1 || chunk->number > count || ordered[chunk->number - 1]) {
            *why = "its " + std::to_string(chunks.size()) + " chunks are not numbered 1 to " +
                   std::to_string(chunks.size()) + " (one says " + std::to_string(chunk->number) + " of " +
                   std::to_string(chunk->count) + ")";
            return false;
        }
        ordered[chunk->number - 1] = chunk;
    }
    // Catches gaps that pass the checks above. For example, chunks 1 of 3 and 3 of 3 fill valid
    // slots, but 2 chunks is not 3.
    if (count == 0 || std::size_t(count) != chunks.size()) {
        *why = "chunks of it are missing";
        return false;
    }
    // The output is overwritten only after every chunk has been checked.
    profile->clear();
    for (const IccChunk* chunk : ordered)
        profile->insert(profile->end(), chunk->bytes.begin(), chunk->bytes.end());
    return true;
}

// The chunks split into copies: a copy ends before a number it has already.
std::vector<std::vector<const IccChunk*>> copiesOf(const std::vector<IccChunk>& chunks)
{
    std::vector<std::vector<const IccChunk*>> copies;
    for (const IccChunk& chunk : chunks) {
        // Numbers 1,2,1,2 give two copies, [1,2] and [1,2]. Numbers 1,3,2 stay one copy, since
        // none repeats.
        const bool again = !copies.empty() && std::any_of(copies.back().begin(), copies.back().end(),
                                                          [&chunk](const IccChunk* seen) {
                                                              return seen->number == chunk.number;
                                                          });
        if (copies.empty() || again)
            copies.emplace_back();
        copies.back().push_back(&chunk);
    }
    return copies;
}

} // namespace

bool joinIccChunks(const std::vector<IccChunk>& chunks, IccBytes* profile, std::string* why)
{
    std::string firstWhy;
    for (const std::vector<const IccChunk*>& copy : copiesOf(chunks)) {
        std::string copyWhy;
        // A copy that joins but fails the header check is passed over like one that does not join.
        if (joinCopy(copy, profile, &copyWhy) && checkIccProfile(profile, &copyWhy))
            return true;
        if (firstWhy.empty())
            firstWhy = copyWhy;
    }
    // Cleared so that a failure leaves no bytes from the last copy tried.
    profile->clear();
    *why = chunks.empty() ? "it has no chunks" : firstWhy;
    return false;
}

bool checkIccProfile(IccBytes* profile, std::string* why)
{
    if (profile->size() < kIccHeaderBytes || std::memcmp(profile->data() + kSignatureOffset, "acsp", 4) != 0) {
        *why = "it has no profile header";
        return false;
    }
    const std::uint32_t stated = bigEndian32(profile->data());
    // The stated size must lie between 128 and the bytes held. For example, 3000 bytes whose
    // header states 2880 are trimmed to 2880, while a stated 4000 is rejected.
    if (stated > profile->size() || stated < kIccHeaderBytes) {
        *why = "its header states " + std::to_string(stated) + " bytes, it has " + std::to_string(profile->size());
        return false;
    }
    profile->resize(stated);
    return true;
}

} // namespace Orvo
