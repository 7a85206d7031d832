// The save that renders its output band by band while the encoder writes it: the file it
// writes is the file of the whole render saved at once, it is encoded on the engine's threads
// with no thread of its own but the writer's, and whatever stops it midway (the user, the
// renderer, the disk) leaves the target as it was and no file behind.

#include "Orvo/CorrectionEngine.h"
#include "Orvo/Framework.h"
#include "Orvo/DecodingSave.h"
#include "Orvo/PictureDecode.h"
#include "ProcessFigures.h"
#include "PublicTypesSupport.h"
#include "framework/save/FileSink.h"
#include "raster/Renderer.h"
#include "save/BandedSave.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace Orvo;
using namespace OrvoTest;

namespace {

// The engine is started with this many worker threads; the thread test counts them among the
// threads present before a save.
constexpr int kEngineThreads = 4;

// Returns names only, in the iterator's unspecified order; the tests compare the result with one
// name or with none, where order cannot matter.
std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        entries.push_back(entry.path().filename().string());
    return entries;
}

// Sets JPEG quality 95, and treats any other format as TIFF with compression on. Each comparison
// saves both of its files with the same options.
Dictionary saveOptions(FileFormat format)
{
    Dictionary options;
    if (format == kFileFormatJPEG)
        options.SetValueForKey(kImageSaveOptionJPEGQuality, 95);
    else
        options.SetValueForKey(kImageSaveOptionTIFFCompression, true);
    return options;
}

// A band of a picture whose every row differs.
void fillBand(const Render::PixelRect& band, PixelData& block)
{
    // Values use the absolute row band.y + y, so a band's pixels depend on where it sits in the
    // picture: x 0 on row 15 gives 255 % 251 = 4. Rows are written as three one-byte samples per
    // pixel.
    for (int y = 0; y < block.Height(); ++y)
        for (int x = 0; x < block.Width() * 3; ++x)
            block.Row(y)[x] = static_cast<unsigned char>((x * 31 + (band.y + y) * 17) % 251);
}

// The pixels of a saved file as our loader decodes them.
Block decodedPixels(const std::string& path)
{
    std::unique_ptr<Image, ImageReleaser> image(LoadFullImage(path, kFileFormatUnknown, Dictionary(), nullptr));
    // A failed load gives an empty Block, which the callers' assertion on both blocks catches.
    if (!image || !image->GetPixelData())
        return Block(nullptr, &PixelData::Destroy);
    const PixelData& pixels = *image->GetPixelData();
    Block copy = makeBlock(pixels.SampleType(), pixels.Width(), pixels.Height());
    // Copies row by row, Width x BytesPerPixel bytes each, so the copy outlives the image released
    // when this function returns.
    for (int y = 0; y < pixels.Height(); ++y)
        std::memcpy(copy->Row(y), pixels.Row(y), std::size_t(pixels.Width()) * pixels.BytesPerPixel());
    return copy;
}

// A camera's JPEG, with no restart markers: decoded in one run, from the top down.
std::string cameraJpeg(const TemporaryFolder& folder, const char* name)
{
    const std::string path = folder.file(name);
    writeTestJpeg(path, 1800, 1400, 3, 92, JpegCoding::Baseline);
    return path;
}

// A crop to the rectangle (x, y, width, height) of the uncropped output, in fractions of it.
Dictionary cropTo(std::initializer_list<double> rect)
{
    Dictionary parameters;
    parameters.SetValueForKey("CropActive", true);
    parameters.SetValueForKey("CropRect", numbers(rect));
    return parameters;
}

// Saves the target of the picture decoding from `source` while it decodes; the outcome.
bool saveWhileDecoding(const std::string& source, const Dictionary& parameters, const std::string& saved,
                       Progress* decodeProgress, Progress* saveProgress, StatusTemplate* status)
{
    // Starts the decode, builds an agent and a final-mode target on the image while it is still
    // decoding, then saves. If there is no decode or no target it returns false and tries no save.
    // The two progresses are separate, so a test can cancel the decode alone or both.
    const PictureFile file(source);
    const std::unique_ptr<PictureDecode> decode = PictureDecode::Start(file, Dictionary(), status, decodeProgress);
    if (!decode)
        return false;
    // The image is taken from the decode before decoding has finished.
    Agent agent(decode->GetImage());
    std::unique_ptr<Filter, ImageReleaser> filter(new Filter);
    Target* target = agent.AddTarget(kCorrectionModeFinal, parameters, filter.get());
    return target && SaveTargetOutputWhileDecoding(*target, *decode, kSampleTypeUInt8, *decode->GetImage()->GetExif(),
                                                   nullptr, saved, kFileFormatJPEG, saveOptions(kFileFormatJPEG),
                                                   status, saveProgress);
}

class SaveStreaming : public ::testing::Test
{
protected:
    // Runs once for the suite, so every test shares one started engine until TearDownTestSuite
    // finalizes it.
    static void SetUpTestSuite()
    {
        Engine::Configuration configuration;
        configuration.workerThreadCount = kEngineThreads;
        ASSERT_TRUE(startEngine(configuration));
    }
    static void TearDownTestSuite() { Engine::Finalize(); }

    // Google Test builds the fixture anew for each test, so each test gets its own folder.
    TemporaryFolder folder;
};

TEST_F(SaveStreaming, WritesTheFileOfTheWholeRenderSavedAtOnce)
{
    // Neither side a multiple of the tile, and more bands than the ring has buffers.
    std::unique_ptr<Image, ImageReleaser> picture(patternImage(2000, 1900));
    Agent agent(picture.get());
    std::unique_ptr<Filter, ImageReleaser> filter(new Filter);
    Target* target = agent.AddTarget(kCorrectionModeFinal, everyCorrection(), filter.get());
    ASSERT_TRUE(target);
    int width = 0;
    int height = 0;
    ASSERT_TRUE(target->ComputeScaledOutputSize(0, &width, &height));
    // This keeps partial tiles at the right and bottom edges among the pixels that must match.
    ASSERT_TRUE(width % Render::kTileSize != 0 && height % Render::kTileSize != 0) << width << " x " << height;
    // There are more rows than the ring's buffers hold at once, so buffers are reused before the
    // save ends.
    ASSERT_GT(height, kSavedBandBuffers * kSavedBandTileRows * Render::kTileSize);

    struct Case {
        const char* name;
        int sampleType;
        FileFormat format;
    };
    const Case cases[] = {
        {"8-bit JPEG", kSampleTypeUInt8, kFileFormatJPEG},
        {"16-bit JPEG", kSampleTypeUInt16, kFileFormatJPEG},
        {"8-bit TIFF", kSampleTypeUInt8, kFileFormatTIFF},
        {"16-bit TIFF", kSampleTypeUInt16, kFileFormatTIFF},
    };
    for (const Case& c : cases) {
        Block whole = makeBlock(c.sampleType, width, height);
        // Renders the whole output into one block at level 0, as the reference for this case's
        // depth.
        ASSERT_TRUE(target->ComputeScaledOutputImage(whole.get(), 0, nullptr)) << c.name;
        // The image views the pixels of whole; whole is declared first, so it is destroyed after
        // the image.
        std::unique_ptr<Image, ImageReleaser> image(CreateImageViewingPixelData(whole.get()));
        image->SetExif(picture->GetExif());
        const std::string atOnce = folder.file("at-once");
        const std::string streamed = folder.file("streamed");
        // Every case reuses the same two paths, and each save overwrites the last.
        ASSERT_TRUE(image->Save(atOnce, c.format, saveOptions(c.format), nullptr)) << c.name;
        StatusTemplate status;
        ASSERT_TRUE(SaveTargetOutput(*target, c.sampleType, *picture->GetExif(), nullptr, streamed, c.format,
                                     saveOptions(c.format), &status))
            << c.name << ": " << status.GetMessage();

        // Decoded pixels are compared, not file bytes. TIFF must also hold the render itself,
        // while lossy JPEG is compared only with the at-once JPEG.
        const Block expected = decodedPixels(atOnce);
        const Block saved = decodedPixels(streamed);
        ASSERT_TRUE(expected && saved) << c.name;
        EXPECT_TRUE(samePixels(*saved, *expected)) << c.name;
        if (c.format == kFileFormatTIFF) {
            EXPECT_TRUE(samePixels(*saved, *whole)) << c.name << ": the file does not hold the render";
        }
    }
}

// A disk that fills up after `room` bytes.
class FullDiskSink : public DescriptorSink
{
public:
    // m_room is the number of bytes still accepted before writes fail.
    FullDiskSink(int descriptor, std::size_t room) : DescriptorSink(descriptor), m_room(room) {}

protected:
    bool Write(const void* bytes, std::size_t size) override
    {
        // With room 8192, a 5000-byte write passes and leaves 3192. The next 5000-byte write puts
        // out 3192 bytes and fails, and every later write puts out none.
        const std::size_t taken = std::min(size, m_room);
        m_room -= taken;
        return DescriptorSink::Write(bytes, taken) && taken == size;
    }

private:
    std::size_t m_room;
};

// A sink that notes the most threads the process had while it was given bytes.
class ThreadCountingSink : public DescriptorSink
{
public:
    // mostThreads belongs to the caller and must outlive the sink.
    ThreadCountingSink(int descriptor, long* mostThreads) : DescriptorSink(descriptor), m_mostThreads(mostThreads) {}

protected:
    // The count is taken on every write, so it sees the threads alive each time the encoder hands
    // over bytes.
    bool Write(const void* bytes, std::size_t size) override
    {
        *m_mostThreads = std::max(*m_mostThreads, processThreadCount());
        return DescriptorSink::Write(bytes, size);
    }

private:
    long* m_mostThreads;
};

TEST_F(SaveStreaming, EncodesOnTheEngineThreadsWithNoThreadOfItsOwnButTheWriter)
{
    // Strips of several bands, and bands of several strips, written while later bands render.
    constexpr int kWidth = 1500;
    constexpr int kHeight = 2000;
    // Never fails and ignores the failure text; its output depends only on the band's position.
    const BandRenderer renderBand = [](const Render::PixelRect& band, PixelData& block, std::string*) {
        fillBand(band, block);
        return true;
    };
    for (const int bandRows : {64, 512}) {
        // This thread and the engine's workers.
        const long threadsBefore = processThreadCount();
        long mostThreads = 0;
        // Captures mostThreads by reference; the save calls this with a descriptor to get its
        // sink.
        const SinkMaker sinkFor = [&](int descriptor) {
            return std::make_unique<ThreadCountingSink>(descriptor, &mostThreads);
        };
        std::unique_ptr<Exif, ImageReleaser> exif(new Exif);
        StatusTemplate status;
        ASSERT_TRUE(saveRenderedBands(kWidth, kHeight, bandRows, kSavedBandBuffers, kSampleTypeUInt8, renderBand,
                                      {*exif, nullptr, folder.file("saved.jpg"), kFileFormatJPEG,
                                       saveOptions(kFileFormatJPEG)},
                                      sinkFor, nullptr, &status))
            << bandRows << ": " << status.GetMessage();
        // A value above zero shows that the sink was written at least once.
        EXPECT_GT(mostThreads, 0) << bandRows;
        EXPECT_LE(mostThreads, threadsBefore + 1) << bandRows << ": threads besides the engine's and the writer";
    }
}

TEST_F(SaveStreaming, ASaveStoppedMidwayLeavesTheTargetAsItWas)
{
    constexpr int kWidth = 500;
    constexpr int kHeight = 900;
    constexpr int kBandRows = 64;
    constexpr int kRingBands = 3;
    // (900 + 63) / 64 gives 15 bands, and the last one holds 4 rows.
    constexpr int kBands = (kHeight + kBandRows - 1) / kBandRows;
    // Band 3, rows 192 to 255, is the first band beyond a ring of three.
    constexpr int kStoppingBand = 3;
    enum class Stop { Cancelled, RenderFails, DiskFull };
    struct Case {
        const char* name;
        Stop stop;
        FileFormat format;
        int code;
    };
    const Case cases[] = {
        {"JPEG cancelled", Stop::Cancelled, kFileFormatJPEG, kStatusCancelled},
        {"TIFF cancelled", Stop::Cancelled, kFileFormatTIFF, kStatusCancelled},
        {"JPEG render failing", Stop::RenderFails, kFileFormatJPEG, kStatusRenderFailed},
        {"TIFF render failing", Stop::RenderFails, kFileFormatTIFF, kStatusRenderFailed},
        {"JPEG writer failing", Stop::DiskFull, kFileFormatJPEG, kStatusWriteError},
        {"TIFF writer failing", Stop::DiskFull, kFileFormatTIFF, kStatusWriteError},
    };
    const std::string folderPath = folder.file("target");
    std::filesystem::create_directory(folderPath);
    const std::string targetPath = folderPath + "/photo";
    // The target holds these old bytes before each case, and must still hold them after every
    // failed save.
    const std::vector<unsigned char> before{'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
    std::unique_ptr<Exif, ImageReleaser> exif(new Exif);

    for (const Case& c : cases) {
        // Rewritten before each case, so every case checks against the same bytes.
        writeBytes(targetPath, before);
        Progress progress;
        int bandsRendered = 0;
        const BandRenderer renderBand = [&](const Render::PixelRect& band, PixelData& block, std::string* failure) {
            // Band tops fall on multiples of kBandRows, so this division gives the band's index.
            const int index = band.y / kBandRows;
            // Cancelling does not stop this band: it is still filled and counted, so a cancelled
            // save expects kStoppingBand + 1 = 4 bands. A failing render returns before counting
            // and expects 3.
            if (c.stop == Stop::Cancelled && index == kStoppingBand)
                progress.Cancel();
            if (c.stop == Stop::RenderFails && index == kStoppingBand) {
                *failure = "no pixels";
                return false;
            }
            fillBand(band, block);
            ++bandsRendered;
            return true;
        };
        // Room for the headers and part of the rows: the encoder fails partway down the picture.
        const SinkMaker sinkFor = [&](int descriptor) -> std::unique_ptr<FileSink> {
            if (c.stop == Stop::DiskFull)
                return std::make_unique<FullDiskSink>(descriptor, 8 << 10);
            return std::make_unique<DescriptorSink>(descriptor);
        };
        StatusTemplate status;
        // This is the same progress that the renderer cancels.
        EXPECT_FALSE(saveRenderedBands(kWidth, kHeight, kBandRows, kRingBands, kSampleTypeUInt8, renderBand,
                                       {*exif, nullptr, targetPath, c.format, saveOptions(c.format)}, sinkFor,
                                       &progress, &status))
            << c.name;
        EXPECT_EQ(status.GetCode(), c.code) << c.name << ": " << status.GetMessage();
        EXPECT_EQ(readBytes(targetPath), before) << c.name;
        // Only the original file may remain; no partial or temporary file may be left beside it.
        EXPECT_EQ(folderEntries(folderPath), std::vector<std::string>{"photo"}) << c.name << ": a file was left";
        if (c.stop != Stop::DiskFull) {
            EXPECT_EQ(bandsRendered, c.stop == Stop::Cancelled ? kStoppingBand + 1 : kStoppingBand) << c.name;
        } else if (c.format == kFileFormatJPEG) {
            // Only JPEG is bounded here; for TIFF the test sets no limit on bands rendered after
            // the disk filled.
            EXPECT_LT(bandsRendered, kBands) << c.name << ": the render went on after the encoder had failed";
        }
    }
}

TEST_F(SaveStreaming, ASaveWhileThePictureDecodesWritesTheFileOfTheWholeDecode)
{
    const std::string source = cameraJpeg(folder, "camera.jpg");
    Dictionary none;
    Dictionary steep = everyCorrection();
    steep.SetValueForKey("KeystoningHorizon", 25.0);
    Dictionary halfTurn = everyCorrection();
    halfTurn.SetValueForKey(Keys::kOutputRotation, 2);
    const Dictionary topCrop = cropTo({0.1, 0.05, 0.7, 0.3});
    // Holds a reference to the dictionaries declared above, which outlive the loop.
    struct Case {
        const char* name;
        const Dictionary& parameters;
    };
    const Case cases[] = {
        {"no correction", none},
        {"a steep turn, its first bands sampling rows far down", steep},
        {"a half turn, its first bands sampling the last rows", halfTurn},
        {"a crop of the top", topCrop},
    };
    for (const Case& c : cases) {
        // Loads a full copy of the same file, from which the reference is saved.
        std::unique_ptr<Image, ImageReleaser> whole(LoadFullImage(source, kFileFormatUnknown, Dictionary(), nullptr));
        ASSERT_TRUE(whole) << c.name;
        const std::string expectedPath = folder.file("whole-decode.jpg");
        {
            // The reference agent and target are gone before the streamed save starts.
            Agent agent(whole.get());
            std::unique_ptr<Filter, ImageReleaser> filter(new Filter);
            Target* target = agent.AddTarget(kCorrectionModeFinal, c.parameters, filter.get());
            ASSERT_TRUE(target) << c.name;
            // Uses the same format, options and depth as the streamed save, so their decoded
            // pixels must be equal.
            ASSERT_TRUE(SaveTargetOutput(*target, kSampleTypeUInt8, *whole->GetExif(), nullptr, expectedPath,
                                         kFileFormatJPEG, saveOptions(kFileFormatJPEG), nullptr))
                << c.name;
        }
        const std::string savedPath = folder.file("while-decoding.jpg");
        StatusTemplate status;
        ASSERT_TRUE(saveWhileDecoding(source, c.parameters, savedPath, nullptr, nullptr, &status))
            << c.name << ": " << status.GetMessage();
        const Block expected = decodedPixels(expectedPath);
        const Block saved = decodedPixels(savedPath);
        ASSERT_TRUE(expected && saved) << c.name;
        EXPECT_TRUE(samePixels(*saved, *expected)) << c.name;
    }
}

TEST_F(SaveStreaming, ASaveWhoseDecodeFailsOrIsCancelledEndsWithNoFile)
{
    const std::string intact = cameraJpeg(folder, "intact.jpg");
    const std::string truncated = folder.file("truncated.jpg");
    std::vector<unsigned char> bytes = readBytes(intact);
    // Keeps the first two thirds of the bytes, rounded down: a 900-byte file would keep 600.
    bytes.resize(bytes.size() * 2 / 3);
    writeBytes(truncated, bytes);
    // Bands that sample only the first rows: the save would be done before the decode fails.
    const Dictionary topCrop = cropTo({0.0, 0.0, 1.0, 0.2});
    // A half turn with no other correction: its first output bands need the last input rows, which
    // a truncated file never delivers.
    Dictionary halfTurn;
    halfTurn.SetValueForKey(Keys::kOutputRotation, 2);
    enum class Stop { None, Decode, Save };
    struct Case {
        const char* name;
        const std::string& source;
        const Dictionary& parameters;
        Stop cancelled;
        int code;
        const char* reason;
    };
    // A save whose bands need only the top rows still reports the decode's failure as a render
    // failure. Cancelling only the decode also fails the render, while cancelling the save as well
    // ends as cancelled.
    const Case cases[] = {
        {"truncated, cropped to its top", truncated, topCrop, Stop::None, kStatusRenderFailed, "data end before"},
        {"truncated, turned", truncated, halfTurn, Stop::None, kStatusRenderFailed, "data end before"},
        {"decode cancelled, the save waiting for its last rows", intact, halfTurn, Stop::Decode, kStatusRenderFailed,
         "cancelled"},
        {"save and decode cancelled", intact, halfTurn, Stop::Save, kStatusCancelled, "cancelled"},
    };
    const std::string savedFolder = folder.file("saved");
    std::filesystem::create_directory(savedFolder);
    for (const Case& c : cases) {
        Progress progress;
        // The progress is cancelled before anything starts.
        if (c.cancelled != Stop::None)
            progress.Cancel();
        StatusTemplate status;
        // The decode gets the progress whenever a stop is set; the save gets it only for
        // Stop::Save.
        EXPECT_FALSE(saveWhileDecoding(c.source, c.parameters, savedFolder + "/saved.jpg",
                                       c.cancelled == Stop::None ? nullptr : &progress,
                                       c.cancelled == Stop::Save ? &progress : nullptr, &status))
            << c.name;
        EXPECT_EQ(status.GetCode(), c.code) << c.name << ": " << status.GetMessage();
        EXPECT_NE(status.GetMessage().find(c.reason), std::string::npos) << c.name << ": " << status.GetMessage();
        // One folder serves all cases, and it must still be empty after each one.
        EXPECT_TRUE(folderEntries(savedFolder).empty()) << c.name << ": a file was left";
    }
}

} // namespace
