// The row samplers of every instruction set against the portable code, pixel for pixel, and
// the choice of instruction set from ORVO_SAMPLER_INSTRUCTIONS.

#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using namespace Orvo::Render;

namespace Orvo::Render {

// Names the parameter in the failure messages of the tests of every instruction set.
void PrintTo(SamplerInstructions instructions, std::ostream* out)
{
    *out << nameOf(instructions);
}

} // namespace Orvo::Render

namespace {

// Fills a picture with pseudo-random samples from a fixed seed, so every run and every instruction
// set sees the same pixels. The callback ignores its coordinates, so the values follow the order
// in which fill visits the samples.
Picture noise(int w, int h, int channels, SampleDepth depth)
{
    Picture p(w, h, channels, depth);
    unsigned state = 12345;
    const unsigned range = depth == SampleDepth::Eight ? 256 : 65536;
    p.fill([&](int, int, int) {
        state = state * 1103515245u + 12345u;
        // The low eight bits of this recurrence repeat with short periods, so they are dropped
        // before the value is reduced to 0-255 or 0-65535, according to depth.
        return (state >> 8) % range;
    });
    return p;
}

// Positions over the whole picture and three pixels beyond, at every kind of fraction; where
// the map is undefined or far off; and along each border and its outside neighbours at whole,
// half and near-whole fractions.
struct Positions
{
    // Positions are in units of 1/65536 pixel, as the failure message reads them back; xs[i] and
    // ys[i] together make position i.
    std::vector<std::int64_t> xs;
    std::vector<std::int64_t> ys;

    // For 90 x 70 this makes 20000 random positions, 12 odd ones and 3 x 94 x 7 x 2 = 3948 border
    // positions, 23960 in all.
    Positions(int width, int height)
    {
        unsigned state = 7;
        const auto next = [&] {
            state = state * 1103515245u + 12345u;
            return state >> 8;
        };
        for (int i = 0; i < 20000; ++i) {
            // next() stays below 2^24, so this spans -3 to just under width + 3 pixels only while
            // width + 6 is at most 256, which every format here keeps. For width 90 the value runs
            // from 0 to 6291455, less 196608.
            xs.push_back(std::int64_t(next() % unsigned((width + 6) * 65536)) - 3 * 65536);
            ys.push_back(std::int64_t(next() % unsigned((height + 6) * 65536)) - 3 * 65536);
        }
        // Where the map is undefined and where it lies far off, among positions inside.
        for (const std::int64_t far : {kNowhere, toFixed(1e9), toFixed(-1e6)})
            for (int k = 0; k < 4; ++k) {
                // k chooses the far coordinate: 1 puts it in x and 3 in y, while 0 and 2 keep both
                // at the centre, so each odd position sits among ordinary ones.
                xs.push_back(k == 1 ? far : std::int64_t(width / 2) * 65536);
                ys.push_back(k == 3 ? far : std::int64_t(height / 2) * 65536);
            }
        // These are a whole pixel, half a pixel, and one unit short of the next pixel.
        for (const std::int64_t fraction : {0, 32768, 65535})
            for (int x = -2; x <= width + 1; ++x)
                for (const int y : {-2, -1, 0, 1, height - 2, height - 1, height}) {
                    xs.push_back(x * std::int64_t(65536) + fraction);
                    ys.push_back(y * std::int64_t(65536) + fraction);
                    // The same border seen down the columns.
                    xs.push_back(std::int64_t(y) * width / std::max(height, 1) * 65536 + fraction);
                    // x and y swap roles here, scaled by the aspect ratio with division that
                    // truncates toward zero: for 90 x 70, y = -2 gives x = -180 / 70 = -2. The max
                    // with 1 avoids dividing by zero.
                    ys.push_back(std::int64_t(x) * height / std::max(width, 1) * 65536 + fraction);
                }
    }
    std::size_t size() const { return xs.size(); }
};

// Every position sampled in rows of every length from 1 to 67, as the renderer's cells hand
// them over: most lengths leave a remainder past whole vector groups.
std::vector<std::uint8_t> sampleInRows(RowSampler sampler, const ConstRaster& source, const Positions& at,
                                       SampleDepth outputDepth)
{
    // Every sampler is taken to write three samples per pixel, grey sources included.
    const std::size_t pixelBytes = 3 * std::size_t(bytesPerSample(outputDepth));
    std::vector<std::uint8_t> out(at.size() * pixelBytes);
    // Lengths run from 1 to 67 and then restart at 1, since 67 % 67 + 1 is 1. Each cycle covers
    // 2278 positions, and the last row is cut to what remains.
    for (std::size_t first = 0, length = 1; first < at.size(); first += length, length = length % 67 + 1)
        sampler(source, at.xs.data() + first, at.ys.data() + first, int(std::min(length, at.size() - first)),
                out.data() + pixelBytes * first);
    // The bytes of position i sit at pixelBytes x i however the rows were cut, so two outputs
    // compare byte for byte.
    return out;
}

struct Format
{
    const char* name;
    int width;
    int height;
    int channels;
    SampleDepth input;
    SampleDepth output;
};

// Besides the main RGB picture, the list covers odd widths, a picture smaller than the sampling
// neighbourhood, a single row, grey sources and both depth conversions.
constexpr Format kFormats[] = {
    {"8-bit RGB", 90, 70, 3, SampleDepth::Eight, SampleDepth::Eight},
    {"8-bit RGB, 37 wide", 37, 23, 3, SampleDepth::Eight, SampleDepth::Eight},
    {"8-bit RGB, narrower than a bicubic neighbourhood", 5, 4, 3, SampleDepth::Eight, SampleDepth::Eight},
    {"8-bit RGB, 2 x 1", 2, 1, 3, SampleDepth::Eight, SampleDepth::Eight},
    {"8-bit RGB to 16-bit", 37, 23, 3, SampleDepth::Eight, SampleDepth::Sixteen},
    {"8-bit grey", 41, 29, 1, SampleDepth::Eight, SampleDepth::Eight},
    {"16-bit RGB", 41, 29, 3, SampleDepth::Sixteen, SampleDepth::Sixteen},
    {"16-bit RGB to 8-bit", 41, 29, 3, SampleDepth::Sixteen, SampleDepth::Eight},
    {"16-bit grey", 37, 23, 1, SampleDepth::Sixteen, SampleDepth::Sixteen},
};

class EveryInstructionSet : public testing::TestWithParam<SamplerInstructions>
{
};

TEST_P(EveryInstructionSet, SamplesAsThePortableCode)
{
    const SamplerInstructions instructions = GetParam();
    // This relies on the enumerators being ordered from narrowest to widest; a set the machine
    // cannot run is skipped, not failed.
    if (instructions > widestSupportedInstructions()) {
        GTEST_SKIP() << "this processor or its operating system does not run " << nameOf(instructions);
    }
    for (const Format& format : kFormats) {
        const Picture picture = noise(format.width, format.height, format.channels, format.input);
        const Positions at(format.width, format.height);
        for (const Interpolation interpolation : {Interpolation::Bilinear, Interpolation::Bicubic}) {
            const char* interpolationName = interpolation == Interpolation::Bicubic ? "bicubic" : "bilinear";
            const RowSampler portable = portableRowSamplerFor(picture.view(), format.output, interpolation);
            const RowSampler sampler = rowSamplerFor(picture.view(), format.output, interpolation, instructions);
            ASSERT_NE(sampler, nullptr) << format.name << " " << interpolationName;
            // 8-bit RGB into 8-bit RGB, the camera pictures' format, has a sampler of its own
            // in each instruction set.
            const bool vectorFormat = format.channels == 3 && format.input == SampleDepth::Eight &&
                                      format.output == SampleDepth::Eight;
            // Other formats may get the portable sampler itself; only the vector format must get a
            // different function.
            if (vectorFormat && instructions != SamplerInstructions::Portable) {
                EXPECT_NE(sampler, portable) << format.name << " " << interpolationName;
            }
            const std::vector<std::uint8_t> got = sampleInRows(sampler, picture.view(), at, format.output);
            const std::vector<std::uint8_t> expected = sampleInRows(portable, picture.view(), at, format.output);
            ASSERT_EQ(got.size(), expected.size());
            const auto differs = std::mismatch(got.begin(), got.end(), expected.begin());
            if (differs.first != got.end()) {
                // Divides the byte offset by the bytes per position: with 16-bit output, at 6
                // bytes each, byte 61 is position 10.
                const std::size_t position = std::size_t(differs.first - got.begin()) / (got.size() / at.size());
                // Only the first differing byte is reported for each format and interpolation.
                ADD_FAILURE() << format.name << " " << interpolationName << ": position " << position << " ("
                              << at.xs[position] / 65536.0 << ", " << at.ys[position] / 65536.0 << ") differs, byte "
                              << int(*differs.first) << " where the portable code gives " << int(*differs.second);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Samplers, EveryInstructionSet,
                         testing::Values(SamplerInstructions::Portable, SamplerInstructions::Sse41,
                                         SamplerInstructions::Avx2, SamplerInstructions::Avx512),
                         [](const testing::TestParamInfo<SamplerInstructions>& info) {
                             // Google Test accepts only letters, digits and underscores in
                             // parameter names, so the dots are removed.
                             std::string name = nameOf(info.param);
                             name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
                             return name;
                         });

TEST(Samplers, EachPathSamplesDifferentlyFromTheOthers)
{
    // Forcing a path must reach that path's code, not a neighbour's that gives the same pixels.
    const Picture picture = noise(16, 16, 3, SampleDepth::Eight);
    for (const Interpolation interpolation : {Interpolation::Bilinear, Interpolation::Bicubic}) {
        // Holds the samplers of the narrower sets already tried; each new one must be absent from
        // them.
        std::vector<RowSampler> seen;
        for (const SamplerInstructions instructions : {SamplerInstructions::Portable, SamplerInstructions::Sse41,
                                                       SamplerInstructions::Avx2, SamplerInstructions::Avx512}) {
            if (instructions > widestSupportedInstructions())
                continue;
            const RowSampler sampler = rowSamplerFor(picture.view(), SampleDepth::Eight, interpolation, instructions);
            // Equal function pointers would mean that two sets reached the same code.
            EXPECT_EQ(std::count(seen.begin(), seen.end(), sampler), 0) << nameOf(instructions);
            seen.push_back(sampler);
        }
    }
}

TEST(Samplers, TheSettingChoosesAPathNoWiderThanTheProcessorRuns)
{
    using S = SamplerInstructions;
    // A null setting stands for unset; noted says whether a non-empty note is expected.
    struct Case
    {
        const char* setting;
        S widest;
        S chosen;
        bool noted;
    };
    // An unset or empty setting takes the widest set with no note, and a known name no wider than
    // the widest is taken as given. A wider name, a name in other letter case or an unknown name
    // falls back to the widest set with a note.
    const Case cases[] = {
        {nullptr, S::Avx2, S::Avx2, false},     {"", S::Avx512, S::Avx512, false},
        {"portable", S::Avx512, S::Portable, false}, {"sse4.1", S::Avx2, S::Sse41, false},
        {"avx2", S::Avx2, S::Avx2, false},      {"avx512", S::Avx512, S::Avx512, false},
        {"avx512", S::Avx2, S::Avx2, true},     {"avx2", S::Portable, S::Portable, true},
        {"AVX2", S::Avx512, S::Avx512, true},   {"neon", S::Sse41, S::Sse41, true},
    };
    for (const Case& c : cases) {
        // A null pointer cannot build a std::string, so an unset setting gets a label that only
        // the messages use.
        const std::string setting = c.setting ? c.setting : "(unset)";
        const SamplerInstructionsChoice choice = chooseSamplerInstructions(c.setting, c.widest);
        EXPECT_EQ(choice.instructions, c.chosen) << setting << " on " << nameOf(c.widest);
        EXPECT_EQ(!choice.note.empty(), c.noted) << setting << " on " << nameOf(c.widest) << ": " << choice.note;
        if (c.noted) {
            // The log line names what was asked and what samples instead.
            EXPECT_NE(choice.note.find(c.setting), std::string::npos) << choice.note;
            EXPECT_NE(choice.note.find(std::string("sampling with ") + nameOf(c.chosen)), std::string::npos)
                << choice.note;
        }
    }
}

} // namespace
