#pragma once

// The installer container: the bare bootstrap program (B bytes), an 88-byte
// header, the reseller identifier (R bytes of UTF-16LE), the 32-bit setup
// (S32 bytes), the 64-bit setup (S64 bytes), then anything (a signature) that
// is never read. All numbers are little-endian.
//
// The header starts with a marker: a fixed text and its terminating zero unit,
// each UTF-16 unit scrambled with a fixed mask. The reader finds the header by
// the first 42 bytes of that marker within the first MiB of the file; the
// scrambled form is made only at run time, so it never stands in the
// bootstrap's own bytes and the first match is the header.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bootstrap {

constexpr std::size_t kSearchLimit = 1048576;
constexpr std::size_t kBlockSize = 1048576;
constexpr std::size_t kHeaderSize = 88;
constexpr std::size_t kMarkerPatternSize = 42;
constexpr std::uint64_t kMaxBootstrapSize = 0xFFFFFFFFull;

struct ContainerHeader
{
    std::uint32_t resellerBytes = 0; // R
    std::uint64_t setup32Size = 0;   // S32
    std::uint64_t setup64Size = 0;   // S64
};

using MarkerPattern = std::array<unsigned char, kMarkerPatternSize>;

MarkerPattern markerPattern();
std::array<unsigned char, kHeaderSize> buildHeader(const ContainerHeader& header);
ContainerHeader parseHeader(const unsigned char* bytes);

// Offset of the first header in `data`, if any.
std::optional<std::size_t> findHeader(const unsigned char* data, std::size_t size);

// Letters, digits, '-' and '_' only: the identifier becomes one argument of
// the setup and one setting of the installation, and must mean the same there.
bool isValidResellerId(const std::string& id);
std::vector<unsigned char> encodeResellerId(const std::string& id);
// The identifier stored in a container; nothing when it is not a valid one.
std::optional<std::string> decodeResellerId(const unsigned char* bytes, std::size_t size);

} // namespace bootstrap
