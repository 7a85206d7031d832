/*
 * Checks the pixel-block and image types. For blocks it tests the row size and validity, both for
 * blocks that own their memory and for blocks that wrap the caller's. For images it tests the copy
 * an image makes of its pixels and the reference counts it keeps on its metadata and colour space.
 * It also checks the level filter of the logger. Blocks are held with PixelData::Destroy as the
 * deleter and images with Released, so each test frees what it made when it ends.
 */
#include "Orvo/Framework.h"

#include "support/RecordingLogger.h"
#include "support/Released.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Orvo;
using namespace OrvoTest;

namespace {

using ImageHolder = std::unique_ptr<Image, Released>;
using PixelHolder = std::unique_ptr<PixelData, void (*)(PixelData*)>;

// Create returns an object even for impossible requests; the caller must check IsInvalid, as
// ImpossibleBlocksAreInvalid does.
PixelHolder create(int type, int layout, int width, int height)
{
    return PixelHolder(PixelData::Create(type, layout, width, height), &PixelData::Destroy);
}

} // namespace

TEST(PixelData, CreateMakesUnpaddedRows)
{
    struct Case {
        int type;
        int layout;
        int width;
        std::size_t stride;
        int channels;
    };
    // The stride is width times channels times bytes per sample, with no padding: 5 × 3 × 1 = 15,
    // 3 × 3 × 2 = 18, and 7 × 1 × 2 = 14. The big-endian and host-order 16-bit types take the same
    // room.
    const Case cases[] = {
        {kSampleTypeUInt8, kSampleLayoutRGBInterleaved, 5, 15, 3},
        {kSampleTypeUInt16, kSampleLayoutRGBInterleaved, 3, 18, 3},
        {kSampleTypeUInt16Host, kSampleLayoutRGBInterleaved, 3, 18, 3},
        {kSampleTypeUInt8, kSampleLayoutGray, 7, 7, 1},
        {kSampleTypeUInt16, kSampleLayoutGray, 7, 14, 1},
    };
    for (const Case& c : cases) {
        PixelHolder block = create(c.type, c.layout, c.width, 2);
        ASSERT_TRUE(block);
        EXPECT_FALSE(block->IsInvalid());
        EXPECT_EQ(block->Stride(), c.stride);
        EXPECT_EQ(block->ChannelCount(), c.channels);
        EXPECT_EQ(block->SampleType(), c.type);
        EXPECT_EQ(block->SampleLayout(), c.layout);
        EXPECT_TRUE(block->OwnsBuffer());
        // Row 1 begins exactly one stride past the buffer, which is the evidence that rows carry
        // no padding.
        EXPECT_EQ(block->Row(1), static_cast<unsigned char*>(block->Buffer()) + c.stride);
        std::memset(block->Buffer(), 0xAB, c.stride * 2); // the whole block is writable
    }
}

TEST(PixelData, ImpossibleBlocksAreInvalid)
{
    struct Case {
        const char* name;
        int type;
        int layout;
        int width;
        int height;
    };
    // The last case asks for 100000 × 100000 pixels at 6 bytes each, 60000000000 bytes. Every case
    // must still give a non-null object flagged invalid with no buffer.
    const Case cases[] = {
        {"unknown type", 0, kSampleLayoutRGBInterleaved, 4, 4},
        {"unknown layout", kSampleTypeUInt8, 5, 4, 4},
        {"zero width", kSampleTypeUInt8, kSampleLayoutGray, 0, 4},
        {"negative height", kSampleTypeUInt8, kSampleLayoutGray, 4, -4},
        {"beyond the block cap", kSampleTypeUInt16, kSampleLayoutRGBInterleaved, 100000, 100000},
    };
    for (const Case& c : cases) {
        PixelHolder block = create(c.type, c.layout, c.width, c.height);
        ASSERT_TRUE(block) << c.name;
        EXPECT_TRUE(block->IsInvalid()) << c.name;
        EXPECT_EQ(block->Buffer(), nullptr) << c.name;
    }
}

TEST(PixelData, WrapsHostMemoryWithoutOwningIt)
{
    // Three 16-bit RGB pixels use 18 of the 20 bytes in each row, and four rows need 80 bytes. The
    // wrapped block keeps the host pointer and the given stride.
    std::vector<unsigned char> host(4 * 20, 7); // 3 x 4 pixels of 16-bit RGB in rows of 20 bytes
    void* planes[] = {host.data()};
    PixelHolder wrapped(PixelData::CreateNoOwnership(planes, 1, kSampleTypeUInt16Host, kSampleLayoutRGBInterleaved, 3,
                                                     4, 20),
                        &PixelData::Destroy);
    ASSERT_TRUE(wrapped);
    EXPECT_FALSE(wrapped->IsInvalid());
    EXPECT_FALSE(wrapped->OwnsBuffer());
    EXPECT_EQ(wrapped->Buffer(), host.data());
    EXPECT_EQ(wrapped->Stride(), 20u);

    // A stride of 17 is less than the 18 bytes three 16-bit RGB pixels need, so the block is
    // invalid.
    PixelHolder tooNarrow(PixelData::CreateNoOwnership(planes, 1, kSampleTypeUInt16, kSampleLayoutRGBInterleaved, 3,
                                                       4, 17),
                          &PixelData::Destroy);
    EXPECT_TRUE(tooNarrow->IsInvalid());
    PixelHolder noPlanes(PixelData::CreateNoOwnership(nullptr, 0, kSampleTypeUInt8, kSampleLayoutGray, 3, 4, 3),
                         &PixelData::Destroy);
    EXPECT_TRUE(noPlanes->IsInvalid());
}

TEST(Image, MadeFromPixelDataHoldsItsOwnCopy)
{
    // Three by two pixels of three samples each give 18 values, with value i × 1000 at index i.
    std::vector<std::uint16_t> host(3 * 2 * 3);
    for (std::size_t i = 0; i < host.size(); ++i)
        host[i] = static_cast<std::uint16_t>(i * 1000);
    void* planes[] = {host.data()};
    PixelHolder wrapped(PixelData::CreateNoOwnership(planes, 1, kSampleTypeUInt16Host, kSampleLayoutRGBInterleaved, 3,
                                                     2, 18),
                        &PixelData::Destroy);
    ImageHolder image(CreateImageFromPixelData(wrapped.get()));
    ASSERT_TRUE(image);
    // Zeroing the host memory after the image is made shows that the image copied the pixels
    // rather than pointing at them.
    host.assign(host.size(), 0);
    EXPECT_EQ(image->Width(), 3u);
    EXPECT_EQ(image->Height(), 2u);
    EXPECT_EQ(image->Format().Type(), kPixelTypeRGB);
    EXPECT_EQ(image->Format().GetSampleSize(), 16);
    // Size is bytes per pixel: three samples of two bytes.
    EXPECT_EQ(image->Format().Size(), 6u);
    const auto* copied = reinterpret_cast<const std::uint16_t*>(image->GetPixelData()->Row(1));
    // Row 1 starts at sample index 3 pixels × 3 samples = 9, which held 9 × 1000.
    EXPECT_EQ(copied[0], 9000);
    // A new image has an empty Exif object rather than a null one, but no colour space.
    EXPECT_TRUE(image->GetExif()->IsEmpty());
    EXPECT_EQ(image->GetColorSpace(), nullptr);

    PixelHolder invalid = create(0, 0, 1, 1);
    EXPECT_EQ(CreateImageFromPixelData(invalid.get()), nullptr);
    EXPECT_EQ(CreateImageFromPixelData(nullptr), nullptr);
}

TEST(Image, TakesReferencesToItsMetadataAndColourSpace)
{
    PixelHolder block = create(kSampleTypeUInt8, kSampleLayoutGray, 4, 4);
    ImageHolder image(CreateImageFromPixelData(block.get()));
    Exif* exif = new Exif;
    image->SetExif(exif);
    // The count of 2 is the reference from new plus the one the image takes.
    EXPECT_EQ(exif->RetainCount(), 2);
    EXPECT_EQ(image->GetExif(), exif);
    const unsigned char bytes[] = {1, 2, 3};
    ColorSpace* colorSpace = new ColorSpace(bytes, sizeof bytes);
    image->SetColorSpace(colorSpace);
    EXPECT_EQ(colorSpace->RetainCount(), 2);
    EXPECT_FALSE(colorSpace->IsValid()); // three bytes are no profile
    // Setting null drops the image's reference, yet GetExif still returns an object, so the image
    // never holds a null Exif.
    image->SetExif(nullptr);
    EXPECT_EQ(exif->RetainCount(), 1);
    EXPECT_NE(image->GetExif(), nullptr);
    image->SetColorSpace(nullptr);
    EXPECT_EQ(colorSpace->RetainCount(), 1);
    // The test releases the references it got from new once the image no longer holds them.
    exif->Release();
    colorSpace->Release();

    Exif* metadata = new Exif;
    EXPECT_FALSE(metadata->HasICCProfile());
    EXPECT_EQ(metadata->GetICCProfileCopy(), nullptr);
    ColorSpace* profile = new ColorSpace(bytes, sizeof bytes);
    metadata->SetICCProfile(profile);
    // The copy is a separate object that the caller must release, holding a profile equal to the
    // original's.
    ColorSpace* copy = metadata->GetICCProfileCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, profile);
    EXPECT_EQ(copy->GetICCProfile(), profile->GetICCProfile());
    copy->Release();
    profile->Release();
    metadata->Release();
}

TEST(Logging, MessagesReachTheInstalledLoggerFromItsMinimumLevel)
{
    // With Info as the minimum level, the debug message is dropped. Messages are stored as
    // category, colon and formatted text. LogTrace reaches traces only for a logger at
    // kLogLevelAll.
    RecordingLogger logger(kLogLevelInfo);
    SetCurrentLogger(&logger);
    Log(kLogLevelDebug, "Test", "hidden %d", 1);
    Log(kLogLevelInfo, "Test", "shown %d", 2);
    Log(kLogLevelError, "Test", "shown %s", "three");
    LogTrace("Test", "trace %d", 4);
    // After uninstalling, the error below goes to the default logger, and the recorder's count of
    // two shows it did not arrive here.
    SetCurrentLogger(nullptr);
    Log(kLogLevelError, "Test", "to the default logger");
    ASSERT_EQ(logger.messages.size(), 2u);
    EXPECT_EQ(logger.messages[0], "Test:shown 2");
    EXPECT_EQ(logger.messages[1], "Test:shown three");
    EXPECT_TRUE(logger.traces.empty());

    RecordingLogger verbose(kLogLevelAll);
    SetCurrentLogger(&verbose);
    LogTrace("Test", "trace %d", 5);
    SetCurrentLogger(nullptr);
    ASSERT_EQ(verbose.traces.size(), 1u);
    EXPECT_EQ(verbose.traces[0], "Test:trace 5");
}
