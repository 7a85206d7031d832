/*
 * Checks what a save writes. Pictures given camera-style metadata by the external metadata tool
 * are opened, their metadata are put on new pattern pixels as the program does (correctedImage),
 * and the result is saved as JPEG and TIFF and read back with that tool, tiffinfo and the loader.
 * Other tests look at the target file: its permissions, owner and links, read-only folders, and
 * failures at each stage of a save, after which the old file must be unchanged and no temporary
 * file left. FullDiskSink and LosingSink give saveImageFile failing disks. The ImageSaving fixture
 * skips every test when the tool is missing and gives each test a fresh TemporaryFolder.
 */
#include "Orvo/Framework.h"
#include "save/FileSink.h"
#include "save/ImageSaving.h"

#include "support/FilePatching.h"
#include "support/HandMadeMetadata.h"
#include "support/MetadataOptions.h"
#include "support/MetadataTool.h"
#include "support/RecordingLogger.h"
#include "support/Released.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Orvo;
using namespace OrvoTest;

namespace {

using ImageHolder = std::unique_ptr<Image, Released>;
using ExifHolder = std::unique_ptr<Exif, Released>;
using ColorSpaceHolder = std::unique_ptr<ColorSpace, Released>;
using PixelHolder = std::unique_ptr<PixelData, void (*)(PixelData*)>;
using Bytes = std::vector<unsigned char>;

// Only the JPEG quality is set; every other save option keeps its default.
Dictionary jpegOptions(int quality)
{
    Dictionary options;
    options.SetValueForKey(kImageSaveOptionJPEGQuality, quality);
    return options;
}

// true asks for compression, which the round trip below reads back from tiffinfo as LZW; false
// asks for none.
Dictionary tiffOptions(bool compressed)
{
    Dictionary options;
    options.SetValueForKey(kImageSaveOptionTIFFCompression, compressed);
    return options;
}

// A camera picture as a second writer makes it: pattern pixels, EXIF with
// an orientation, an interoperability index (a card's JPEG rules) and a
// thumbnail, XMP, IPTC and an ICC profile.
void addCameraMetadata(const TemporaryFolder& folder, const std::string& path)
{
    // The profile and the thumbnail are written to files first, because the tag arguments below
    // read those two values from files through <=.
    writeBytes(folder.file("profile.icc"), makeIccProfile());
    writeTestJpeg(folder.file("thumb.jpg"), 16, 12, 3, 80, false);
    // #= writes the orientation as the number 6, not as its printed name, in both the EXIF and XMP
    // places. Inside a void helper, ASSERT_TRUE only returns from the helper, but the failure
    // still marks the test.
    ASSERT_TRUE(writeTags(path, {
                                    "-Make=Canon",
                                    "-Model=Canon EOS 5D Mark III",
                                    "-FocalLength=24",
                                    "-FNumber=4",
                                    "-DateTimeOriginal=2021:07:14 10:11:12",
                                    "-FocalLengthIn35mmFormat=24",
                                    "-LensModel=EF24-70mm f/2.8L II USM",
                                    "-LensInfo=24 70 2.8 2.8",
                                    "-IFD0:Orientation#=6",
                                    "-XMP-tiff:Orientation#=6",
                                    "-InteropIndex=R98",
                                    "-XMP-dc:Title=Tower",
                                    "-IPTC:Keywords=church",
                                    "-ICC_Profile<=" + folder.file("profile.icc"),
                                    "-ThumbnailImage<=" + folder.file("thumb.jpg"),
                                }));
}

// What the program does when it saves: the opened picture's metadata with
// the software tag and orientation "none", on new pixels.
Image* correctedImage(const Image& opened, const PixelData& pixels)
{
    // The returned Image belongs to the caller, which holds it in an ImageHolder.
    Image* image = CreateImageFromPixelData(&pixels);
    // The edits go to a new Exif built from the opened picture's Exif.
    ExifHolder exif(new Exif(*opened.GetExif()));
    exif->SetValue(Exif::kMetaDataSoftwareKey, "Orvo Lumaro 2");
    // Orientation 0 set here reads back from the saved file as 1, in IFD0 and in XMP, which
    // expectCarriedMetadata checks.
    exif->SetValue(Exif::kMetaDataOrientationKey, 0);
    // The holder releases this profile copy when the function returns.
    ColorSpaceHolder profile(opened.GetExif()->GetICCProfileCopy());
    image->SetColorSpace(profile.get());
    image->SetExif(exif.get());
    return image;
}

// Reads the saved file's tags through the external tool and checks the values addCameraMetadata
// wrote and those correctedImage changed. It also checks where the pixel size goes: the EXIF
// directory for JPEG, and IFD0 for TIFF, where the EXIF size tags must then be absent.
void expectCarriedMetadata(const std::string& path, int width, int height, FileFormat format)
{
    auto tags = readTags(path);
    EXPECT_EQ(tags["IFD0:Make"], "Canon");
    EXPECT_EQ(tags["IFD0:Model"], "Canon EOS 5D Mark III");
    EXPECT_EQ(tags["IFD0:Software"], "Orvo Lumaro 2");
    EXPECT_EQ(tags["IFD0:Orientation"], "1");
    EXPECT_EQ(tags["ExifIFD:FocalLength"], "24");
    EXPECT_EQ(tags["ExifIFD:DateTimeOriginal"], "2021:07:14 10:11:12");
    EXPECT_EQ(tags["ExifIFD:LensModel"], "EF24-70mm f/2.8L II USM");
    if (format == kFileFormatJPEG) {
        EXPECT_EQ(tags["ExifIFD:ExifImageWidth"], std::to_string(width));
        EXPECT_EQ(tags["ExifIFD:ExifImageHeight"], std::to_string(height));
    } else {
        EXPECT_EQ(tags["IFD0:ImageWidth"], std::to_string(width));
        EXPECT_EQ(tags["IFD0:ImageHeight"], std::to_string(height));
        EXPECT_EQ(tags.count("ExifIFD:ExifImageWidth"), 0u);
    }
    // With -validate -warning -a the tool prints each validation warning. Any output line
    // containing Warning fails the check, and the output is shown.
    const ProgramResult validation = runProgram({"exiftool", "-validate", "-warning", "-a", path});
    EXPECT_EQ(validation.output.find("Warning"), std::string::npos) << validation.output;
    // The source's IFD1 thumbnail shows the old pixels, so the save must drop it along with its
    // offset.
    EXPECT_EQ(tags.count("IFD1:ThumbnailImage"), 0u) << "a stale thumbnail was kept";
    EXPECT_EQ(tags.count("IFD1:ThumbnailOffset"), 0u);
    EXPECT_EQ(tags["XMP-dc:Title"], "Tower");
    EXPECT_EQ(tags["XMP-tiff:Orientation"], "1");
    EXPECT_EQ(tags["IPTC:Keywords"], "church");
}

// A disk that fills up: takes the first bytes it has room for, then refuses the rest.
class FullDiskSink : public DescriptorSink {
public:
    // room is how many bytes the disk takes in all, across every Write.
    FullDiskSink(int descriptor, std::size_t room) : DescriptorSink(descriptor), m_room(room) {}

protected:
    // Writes what fits and reports failure when any byte was cut. With room 100, a 60-byte write
    // succeeds and leaves 40; the next 60-byte write stores 40 and returns false; later writes
    // store nothing.
    bool Write(const void* bytes, std::size_t size) override
    {
        const std::size_t taken = std::min(size, m_room);
        m_room -= taken;
        return DescriptorSink::Write(bytes, taken) && taken == size;
    }

private:
    std::size_t m_room;
};

// A disk that loses writes: keeps the first bytes it has room for and says every write went well.
class LosingSink : public DescriptorSink {
public:
    LosingSink(int descriptor, std::size_t room) : DescriptorSink(descriptor), m_room(room) {}

protected:
    // Stores what fits, as FullDiskSink does, but returns true even when bytes were dropped; the
    // test still expects the save to end in a write error.
    bool Write(const void* bytes, std::size_t size) override
    {
        const std::size_t taken = std::min(size, m_room);
        m_room -= taken;
        DescriptorSink::Write(bytes, taken);
        return true;
    }

private:
    std::size_t m_room;
};

// The names come in the order the directory yields them, unsorted; the tests compare against a
// single name, where order does not matter.
std::vector<std::string> folderEntries(const std::string& folderPath)
{
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folderPath))
        entries.push_back(entry.path().filename().string());
    return entries;
}

} // namespace

class ImageSaving : public ::testing::Test {
protected:
    // GTEST_SKIP in SetUp skips the test body, so no test of this fixture runs without the tool.
    void SetUp() override
    {
        if (!hasMetadataTool())
            GTEST_SKIP() << "exiftool (libimage-exiftool-perl) is not installed";
    }
    TemporaryFolder folder;
};

// Reads the metadata of a JPEG the tool tagged. Values come out typed: focal length and aperture
// as doubles, orientation 6 as a number, the lens info as an array of four, and the profile byte
// for byte.
TEST_F(ImageSaving, OpenedMetadataReadsAsTheCameraWroteIt)
{
    const std::string source = folder.file("camera.jpg");
    writeTestJpeg(source, 64, 48, 3, 95, false);
    addCameraMetadata(folder, source);
    StatusTemplate status;
    ImageHolder image(LoadFullImage(source, kFileFormatUnknown, metadataOptions(), &status));
    ASSERT_TRUE(image) << status.GetMessage();
    const Exif* exif = image->GetExif();
    EXPECT_EQ(exif->GetValue(Exif::kMetaDataMakerKey).AsString(), "Canon");
    EXPECT_EQ(exif->GetValue(Exif::kMetaDataModelKey).AsString(), "Canon EOS 5D Mark III");
    EXPECT_DOUBLE_EQ(exif->GetValue(Exif::kMetaDataFocalLengthKey).AsDouble(), 24.0);
    EXPECT_DOUBLE_EQ(exif->GetValue(Exif::kMetaDataApertureKey).AsDouble(), 4.0);
    EXPECT_EQ(exif->GetValue(Exif::kMetaDataExifFocalLengthIn35mmFilmKey).AsInt(), 24);
    EXPECT_EQ(exif->GetValue(Exif::kMetaDataOrientationKey).AsUnsignedInt(), 6u);
    EXPECT_EQ(exif->GetValue(Exif::kMetaDataDateTimeOriginalKey).AsString(), "2021:07:14 10:11:12");
    EXPECT_EQ(exif->GetValue(Exif::kMetaDataLensModelKey).AsString(), "EF24-70mm f/2.8L II USM");
    // Only the first three of the four lens values are checked.
    const ValueArray lens = exif->GetValue(Exif::kMetaDataOrvoLensInfoKey).AsValueArray();
    ASSERT_EQ(lens.Count(), 4);
    EXPECT_DOUBLE_EQ(lens[0].AsDouble(), 24.0);
    EXPECT_DOUBLE_EQ(lens[1].AsDouble(), 70.0);
    EXPECT_DOUBLE_EQ(lens[2].AsDouble(), 2.8);
    ASSERT_NE(image->GetColorSpace(), nullptr);
    EXPECT_EQ(image->GetColorSpace()->GetICCProfile(), readBytes(folder.file("profile.icc")));
    EXPECT_TRUE(image->GetColorSpace()->IsValid());
    EXPECT_TRUE(CameraBody::IsOriginalFromCamera(exif));

    // Without the metadata option the pixels still come with their colour profile.
    ImageHolder plain(LoadFullImage(source, kFileFormatUnknown, Dictionary(), &status));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->GetExif()->IsEmpty());
    ASSERT_NE(plain->GetColorSpace(), nullptr);
    EXPECT_EQ(plain->GetColorSpace()->GetICCProfile(), readBytes(folder.file("profile.icc")));
}

// A camera picture whose ICC profile is damaged opens without it, as sRGB, with a warning, and
// with every other block of its metadata, which its saves keep. Chunks that make a whole profile,
// in whatever order they come, give that profile; so does a profile stored more than once, as long
// as one copy of it is whole.
TEST_F(ImageSaving, ADamagedProfileIsLeftOutAndTheOtherMetadataKept)
{
    const std::string camera = folder.file("camera.jpg");
    writeTestJpeg(camera, 64, 48, 3, 95, false);
    addCameraMetadata(folder, camera);
    const Bytes profile = readBytes(folder.file("profile.icc"));
    // The profile split at half its size, for the cases that spread it over two chunks.
    const Bytes firstHalf(profile.begin(), profile.begin() + std::ptrdiff_t(profile.size() / 2));
    const Bytes secondHalf(profile.begin() + std::ptrdiff_t(profile.size() / 2), profile.end());
    struct Case {
        const char* name;
        std::vector<IccChunkPatch> chunks;
        bool profileKept;
    };
    // Each patch is a chunk number, a chunk count and the bytes, so {2, 2, secondHalf} is chunk 2
    // of 2. profileKept says whether the load must come out with the profile.
    const Case cases[] = {
        {"profile one byte shorter than its header says", {{1, 1, Bytes(profile.begin(), profile.end() - 1)}}, false},
        {"the profile twice", {{1, 1, profile}, {1, 1, profile}}, true},
        {"a profile cut short, then the profile whole",
         {{1, 1, Bytes(profile.begin(), profile.end() - 1)}, {1, 1, profile}}, true},
        {"the profile twice in two chunks each",
         {{1, 2, firstHalf}, {2, 2, secondHalf}, {1, 2, firstHalf}, {2, 2, secondHalf}}, true},
        {"chunks numbered 0 of 0", {{0, 0, firstHalf}, {0, 0, secondHalf}}, false},
        {"chunks 2 and 1 of 2", {{2, 2, secondHalf}, {1, 2, firstHalf}}, true},
    };
    // Collects warnings. It is emptied before each load and installed only around it, so only that
    // load's messages are looked at.
    RecordingLogger logger(kLogLevelWarning);
    for (const Case& c : cases) {
        Bytes bytes = readBytes(camera);
        // The case's chunks take the place of the camera file's profile segments.
        replaceJpegIccChunks(bytes, c.chunks);
        const std::string source = folder.file("damaged.jpg");
        writeBytes(source, bytes);
        logger.messages.clear();
        SetCurrentLogger(&logger);
        StatusTemplate status;
        ImageHolder opened(LoadFullImage(source, kFileFormatUnknown, metadataOptions(), &status));
        SetCurrentLogger(nullptr);
        ASSERT_TRUE(opened) << c.name << ": " << status.GetMessage();
        // A warning counts when one line names the ICC profile and says it was left out. It must
        // appear exactly when the profile is dropped, and the make must load either way.
        const bool warned = std::any_of(logger.messages.begin(), logger.messages.end(), [](const std::string& line) {
            return line.find("ICC profile of") != std::string::npos && line.find("left out") != std::string::npos;
        });
        EXPECT_EQ(warned, !c.profileKept) << c.name;
        EXPECT_EQ(opened->GetColorSpace() != nullptr, c.profileKept) << c.name;
        EXPECT_EQ(opened->GetExif()->GetValue(Exif::kMetaDataMakerKey).AsString(), "Canon") << c.name;

        // Each opened picture is saved in both formats. The saved profile must be either the whole
        // profile or absent, never a damaged one.
        for (const FileFormat format : {kFileFormatJPEG, kFileFormatTIFF}) {
            const std::string saved = folder.file(format == kFileFormatJPEG ? "saved.jpg" : "saved.tif");
            PixelHolder corrected(makePatternPixels(40, 30, 3, 8), &PixelData::Destroy);
            ImageHolder image(correctedImage(*opened, *corrected));
            ASSERT_TRUE(image->Save(saved, format, Dictionary(), &status)) << c.name << ": " << status.GetMessage();
            SCOPED_TRACE(std::string(c.name) + ", saved as " + saved);
            expectCarriedMetadata(saved, 40, 30, format);
            EXPECT_EQ(readIccProfile(saved), c.profileKept ? profile : Bytes());
        }
    }
}

// A JPEG source saved again as JPEG at quality 95. The metadata and profile carry over, the pixels
// reload within 40 of the pattern, and the orientation reads 1.
TEST_F(ImageSaving, JpegRoundTripKeepsPixelsWithinQualityAndMetadata)
{
    const std::string source = folder.file("camera.jpg");
    writeTestJpeg(source, 64, 48, 3, 95, false);
    addCameraMetadata(folder, source);
    ImageHolder opened(LoadFullImage(source, kFileFormatUnknown, metadataOptions(), nullptr));
    ASSERT_TRUE(opened);

    PixelHolder corrected(makePatternPixels(40, 30, 3, 8), &PixelData::Destroy);
    ImageHolder image(correctedImage(*opened, *corrected));
    const std::string saved = folder.file("saved.jpg");
    StatusTemplate status;
    ASSERT_TRUE(image->Save(saved, kFileFormatJPEG, jpegOptions(95), &status)) << status.GetMessage();

    expectCarriedMetadata(saved, 40, 30, kFileFormatJPEG);
    EXPECT_EQ(readIccProfile(saved), readBytes(folder.file("profile.icc")));

    ImageHolder reloaded(LoadFullImage(saved, kFileFormatUnknown, metadataOptions(), &status));
    ASSERT_TRUE(reloaded) << status.GetMessage();
    ASSERT_EQ(reloaded->Width(), 40u);
    EXPECT_LE(largestPatternError(*reloaded->GetPixelData(), 8), 40u);
    EXPECT_EQ(reloaded->GetExif()->GetValue(Exif::kMetaDataOrientationKey).AsInt(), 1);
}

// A TIFF source saved at 8 and at 16 bits, each with and without compression. tiffinfo must report
// the bits and the scheme, and the reloaded samples must equal the pattern exactly.
TEST_F(ImageSaving, TiffRoundTripKeepsPixelsExactlyAndMetadata)
{
    const std::string source = folder.file("camera.tif");
    writeTestTiff(source, TiffRecipe());
    addCameraMetadata(folder, source);
    ImageHolder opened(LoadFullImage(source, kFileFormatUnknown, metadataOptions(), nullptr));
    ASSERT_TRUE(opened);
    for (int bits : {8, 16}) {
        for (bool compressed : {false, true}) {
            const std::string label = std::to_string(bits) + (compressed ? " bits, LZW" : " bits, none");
            PixelHolder corrected(makePatternPixels(40, 30, 3, bits), &PixelData::Destroy);
            ImageHolder image(correctedImage(*opened, *corrected));
            const std::string saved = folder.file("saved.tif");
            StatusTemplate status;
            ASSERT_TRUE(image->Save(saved, kFileFormatTIFF, tiffOptions(compressed), &status)) << status.GetMessage();

            expectCarriedMetadata(saved, 40, 30, kFileFormatTIFF);
            EXPECT_EQ(readIccProfile(saved), readBytes(folder.file("profile.icc"))) << label;
            const ProgramResult info = runProgram({"tiffinfo", saved});
            EXPECT_NE(info.output.find("Bits/Sample: " + std::to_string(bits)), std::string::npos) << label;
            EXPECT_NE(info.output.find(compressed ? "Compression Scheme: LZW" : "Compression Scheme: None"),
                      std::string::npos)
                << label;

            ImageHolder reloaded(LoadFullImage(saved, kFileFormatUnknown, metadataOptions(), &status));
            ASSERT_TRUE(reloaded) << label << ": " << status.GetMessage();
            EXPECT_EQ(reloaded->Format().GetSampleSize(), bits) << label;
            EXPECT_EQ(largestPatternError(*reloaded->GetPixelData(), bits), 0u) << label;
        }
    }
}

// The new file stops a hundred bytes in, inside its metadata: whether the disk says so or not,
// the save fails and the picture saved before stays byte for byte.
TEST_F(ImageSaving, ASaveThatCannotWriteItsWholeFileKeepsTheOriginal)
{
    const std::string source = folder.file("camera.jpg");
    writeTestJpeg(source, 64, 48, 3, 95, false);
    addCameraMetadata(folder, source);
    ImageHolder opened(LoadFullImage(source, kFileFormatUnknown, metadataOptions(), nullptr));
    ASSERT_TRUE(opened);
    PixelHolder corrected(makePatternPixels(40, 30, 3, 8), &PixelData::Destroy);
    ImageHolder image(correctedImage(*opened, *corrected));

    // static so that the lambdas, which capture nothing, can name it.
    static constexpr std::size_t kRoom = 100;
    // A SinkMaker builds the sink for the descriptor saveImageFile writes through, and each call
    // gives a new sink with its own 100 bytes of room.
    const SinkMaker fullDisk = [](int descriptor) { return std::make_unique<FullDiskSink>(descriptor, kRoom); };
    const SinkMaker losing = [](int descriptor) { return std::make_unique<LosingSink>(descriptor, kRoom); };
    for (const FileFormat format : {kFileFormatJPEG, kFileFormatTIFF}) {
        // A folder for each format, so the entry check sees only this format's files.
        const std::string saves = folder.file(format == kFileFormatJPEG ? "jpeg" : "tiff");
        std::filesystem::create_directory(saves);
        const std::string target = saves + (format == kFileFormatJPEG ? "/photo.jpg" : "/photo.tif");
        StatusTemplate status;
        // A normal save first makes the target that the failing saves must leave alone.
        ASSERT_TRUE(image->Save(target, format, Dictionary(), &status)) << status.GetMessage();
        const std::vector<unsigned char> before = readBytes(target);
        for (const auto& sink : {std::make_pair("full disk", fullDisk), std::make_pair("losing disk", losing)}) {
            const std::string label = std::string(sink.first) + (format == kFileFormatJPEG ? ", JPEG" : ", TIFF");
            // Both sinks must end in false with kStatusWriteError, whether the disk reported the
            // shortfall or hid it. The target's bytes must be unchanged and no other file may be
            // in its folder.
            EXPECT_FALSE(saveImageFile(*image, target, format, Dictionary(), &status, sink.second)) << label;
            EXPECT_EQ(status.GetCode(), kStatusWriteError) << label << ": " << status.GetMessage();
            EXPECT_EQ(readBytes(target), before) << label;
            EXPECT_EQ(folderEntries(saves), std::vector<std::string>{std::filesystem::path(target).filename()})
                << label << ": a temporary file was left behind";
        }
    }
}

// A save keeps the file's owner and group where it may set them, and refuses to replace a link
// that leads to no file (there is no file to replace, and the link would be lost).
TEST_F(ImageSaving, SavingKeepsTheOwnerAndRefusesALinkToNothing)
{
    PixelHolder pixels(makePatternPixels(16, 16, 3, 8), &PixelData::Destroy);
    ImageHolder image(CreateImageFromPixelData(pixels.get()));
    const std::string dangling = folder.file("dangling.jpg");
    // A link to a name that does not exist; symlink returns 0 on success.
    ASSERT_EQ(::symlink(folder.file("nowhere.jpg").c_str(), dangling.c_str()), 0);
    StatusTemplate status;
    // The save fails with a write error, the link stays a link, and no file appears at the name it
    // points to.
    EXPECT_FALSE(image->Save(dangling, kFileFormatJPEG, Dictionary(), &status));
    EXPECT_EQ(status.GetCode(), kStatusWriteError);
    struct stat info;
    ASSERT_EQ(::lstat(dangling.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_FALSE(std::filesystem::exists(folder.file("nowhere.jpg")));

    // Giving a file to another owner needs root, so the rest is skipped otherwise; the checks
    // above still count.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only a privileged process gives files to other owners";
    const std::string owned = folder.file("owned.jpg");
    ASSERT_TRUE(image->Save(owned, kFileFormatJPEG, Dictionary(), &status)) << status.GetMessage();
    // The file is given to owner 4321 and group 4322. The second save, at a different quality,
    // replaces it, and the owner and group must stay those set here.
    ASSERT_EQ(::chown(owned.c_str(), 4321, 4322), 0);
    ASSERT_TRUE(image->Save(owned, kFileFormatJPEG, jpegOptions(80), &status)) << status.GetMessage();
    ASSERT_EQ(::stat(owned.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
}

// A 16-bit picture saved as JPEG reloads as 8-bit, within 24 of the 8-bit pattern at quality 100.
TEST_F(ImageSaving, SixteenBitPicturesAreNarrowedForJpeg)
{
    PixelHolder pixels(makePatternPixels(32, 24, 3, 16), &PixelData::Destroy);
    ImageHolder image(CreateImageFromPixelData(pixels.get()));
    const std::string saved = folder.file("narrow.jpg");
    ASSERT_TRUE(image->Save(saved, kFileFormatJPEG, jpegOptions(100), nullptr));
    ImageHolder reloaded(LoadFullImage(saved, kFileFormatUnknown, Dictionary(), nullptr));
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->Format().GetSampleSize(), 8);
    // The 16-bit pattern is the 8-bit one times 257 plus less than 200.
    EXPECT_LE(largestPatternError(*reloaded->GetPixelData(), 8), 24u);
}

// 16-bit grey saved as JPEG and as TIFF reloads as one-channel grey in both, not expanded to RGB;
// the sample size is not checked.
TEST_F(ImageSaving, GreyPicturesStayGrey)
{
    PixelHolder pixels(makePatternPixels(32, 24, 1, 16), &PixelData::Destroy);
    ImageHolder image(CreateImageFromPixelData(pixels.get()));
    for (FileFormat format : {kFileFormatJPEG, kFileFormatTIFF}) {
        const std::string saved = folder.file(format == kFileFormatJPEG ? "grey.jpg" : "grey.tif");
        ASSERT_TRUE(image->Save(saved, format, Dictionary(), nullptr));
        ImageHolder reloaded(LoadFullImage(saved, kFileFormatUnknown, Dictionary(), nullptr));
        ASSERT_TRUE(reloaded);
        EXPECT_EQ(reloaded->Format().Type(), kPixelTypeGray);
        EXPECT_EQ(reloaded->Format().GetBufferChannelCount(), 1);
    }
}

// Three things a save keeps of its target: the mode of an existing file, the umask rule for a new
// one, and a link, whose target is what gets replaced.
TEST_F(ImageSaving, SavingKeepsTheTargetsPermissionsAndLinks)
{
    PixelHolder pixels(makePatternPixels(16, 16, 3, 8), &PixelData::Destroy);
    ImageHolder image(CreateImageFromPixelData(pixels.get()));
    const std::string existing = folder.file("existing.tif");
    // The target holds three bytes that are not a picture. The save replaces them anyway and keeps
    // mode 0640.
    writeBytes(existing, {1, 2, 3});
    ASSERT_EQ(::chmod(existing.c_str(), 0640), 0);
    ASSERT_TRUE(image->Save(existing, kFileFormatTIFF, Dictionary(), nullptr));
    struct stat info;
    ASSERT_EQ(::stat(existing.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // umask can only be read by setting it, so it is set to 0 and put straight back. A new file
    // gets 0666 less the mask; with 022 that is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const std::string fresh = folder.file("fresh.tif");
    ASSERT_TRUE(image->Save(fresh, kFileFormatTIFF, Dictionary(), nullptr));
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);

    const std::string link = folder.file("link.tif");
    ASSERT_EQ(::symlink(existing.c_str(), link.c_str()), 0);
    PixelHolder other(makePatternPixels(20, 10, 3, 8), &PixelData::Destroy);
    ImageHolder otherImage(CreateImageFromPixelData(other.get()));
    // Saving through the link writes a 20 by 10 picture into existing.tif. The link stays a link,
    // and the file read directly now has width 20.
    ASSERT_TRUE(otherImage->Save(link, kFileFormatTIFF, Dictionary(), nullptr));
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ImageHolder throughLink(LoadInfoImage(existing, kFileFormatUnknown, Dictionary(), nullptr));
    ASSERT_TRUE(throughLink);
    EXPECT_EQ(throughLink->Width(), 20u);
}

// Targets that cannot be written at all each fail with an error and a message, and the files
// beside them keep their bytes.
TEST_F(ImageSaving, AFailedSaveLeavesTheTargetAsItWas)
{
    PixelHolder pixels(makePatternPixels(16, 16, 3, 8), &PixelData::Destroy);
    ImageHolder image(CreateImageFromPixelData(pixels.get()));

    struct Case {
        const char* name;
        std::string path;
    };
    writeBytes(folder.file("plain-file"), {7});
    std::filesystem::create_directory(folder.file("a-folder"));
    writeBytes(folder.file("a-folder/inside"), {9});
    const Case cases[] = {
        {"missing folder", folder.file("missing/out.jpg")},
        {"parent is a file", folder.file("plain-file/out.jpg")},
        {"target is a folder", folder.file("a-folder")},
        {"empty path", ""},
    };
    for (const Case& c : cases) {
        StatusTemplate status;
        EXPECT_FALSE(image->Save(c.path, kFileFormatJPEG, Dictionary(), &status)) << c.name;
        EXPECT_TRUE(status.IsError()) << c.name;
        EXPECT_FALSE(status.GetMessage().empty()) << c.name;
    }
    EXPECT_EQ(readBytes(folder.file("plain-file")), std::vector<unsigned char>{7});
    EXPECT_EQ(readBytes(folder.file("a-folder/inside")), std::vector<unsigned char>{9});

    // The encoder gives up after the temporary file was made: the target and
    // its folder stay as they were.
    const std::string folderPath = folder.file("existing");
    std::filesystem::create_directory(folderPath);
    const std::string existing = folderPath + "/photo.jpg";
    writeTestJpeg(existing, 16, 16, 3, 90, false);
    const std::vector<unsigned char> existingBefore = readBytes(existing);
    // A single row 65501 pixels wide, which the save refuses with kStatusImageTooLarge.
    PixelHolder tooWide(makePatternPixels(65501, 1, 3, 8), &PixelData::Destroy);
    ImageHolder tooWideImage(CreateImageFromPixelData(tooWide.get()));
    StatusTemplate encodeStatus;
    EXPECT_FALSE(tooWideImage->Save(existing, kFileFormatJPEG, Dictionary(), &encodeStatus));
    EXPECT_EQ(encodeStatus.GetCode(), kStatusImageTooLarge);
    EXPECT_EQ(readBytes(existing), existingBefore);
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folderPath))
        entries.push_back(entry.path().filename().string());
    EXPECT_EQ(entries, std::vector<std::string>{"photo.jpg"}) << "a temporary file was left behind";

    StatusTemplate status;
    // A format value the saver does not write, given with a .png name, is refused as unsupported.
    EXPECT_FALSE(image->Save(folder.file("x.png"), FileFormat(2), Dictionary(), &status));
    EXPECT_EQ(status.GetCode(), kStatusUnsupportedFormat);
    // a-folder/.. leads back to plain-file, which holds a single byte, so the info load returns
    // null.
    ImageHolder infoOnly(LoadInfoImage(folder.file("a-folder/../plain-file"), kFileFormatUnknown, Dictionary(), nullptr));
    EXPECT_FALSE(infoOnly); // not a picture at all
}

TEST_F(ImageSaving, ReadOnlyFoldersAndFilesRefuseTheSaveAndKeepTheOriginal)
{
    // Root may write anywhere, so the saves run in a child process that
    // gives up root first.
    const std::string readOnly = folder.file("read-only");
    std::filesystem::create_directory(readOnly);
    const std::string original = readOnly + "/photo.jpg";
    writeTestJpeg(original, 16, 16, 3, 90, false);
    const std::vector<unsigned char> before = readBytes(original);
    // 0555 lets the folder be read and entered but not written, so no file can be made in it,
    // temporary or not.
    ASSERT_EQ(::chmod(readOnly.c_str(), 0555), 0);
    const std::string open = folder.file("open");
    std::filesystem::create_directory(open);
    // This folder can be written, but locked.jpg itself is made read-only.
    ASSERT_EQ(::chmod(open.c_str(), 0777), 0);
    const std::string locked = open + "/locked.jpg";
    writeTestJpeg(locked, 16, 16, 3, 90, false);
    const std::vector<unsigned char> lockedBefore = readBytes(locked);
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    // The test folder and its parent are opened to others so that the child can still reach the
    // files after giving up root.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const std::string parent = std::filesystem::path(folder.path()).parent_path().string();
    ::chmod(parent.c_str(), 0755); // may fail; the child then fails earlier, which is still a refused save

    PixelHolder pixels(makePatternPixels(16, 16, 3, 8), &PixelData::Destroy);
    ImageHolder image(CreateImageFromPixelData(pixels.get()));
    // The child's exit code tells the parent what went wrong: 3 when root could not be given up, 1
    // or 2 when the first or second save succeeded or failed with a code other than a write error,
    // and 0 when both were refused. _exit leaves without running exit handlers or destructors in
    // the copied process.
    const pid_t child = ::fork();
    if (child == 0) {
        // Group before user: once the user id is no longer root, setgid would be refused.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        StatusTemplate status;
        if (image->Save(original, kFileFormatJPEG, Dictionary(), &status) || status.GetCode() != kStatusWriteError)
            ::_exit(1);
        if (image->Save(locked, kFileFormatJPEG, Dictionary(), &status) || status.GetCode() != kStatusWriteError)
            ::_exit(2);
        ::_exit(0);
    }
    int result = -1;
    // The child must have exited normally with 0. Both files must then keep their bytes, and each
    // folder must hold only its one file.
    ASSERT_EQ(::waitpid(child, &result, 0), child);
    ASSERT_TRUE(WIFEXITED(result));
    EXPECT_EQ(WEXITSTATUS(result), 0);
    EXPECT_EQ(readBytes(original), before);
    EXPECT_EQ(readBytes(locked), lockedBefore);
    for (const std::string& folderPath : {readOnly, open}) {
        std::size_t entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folderPath)) {
            static_cast<void>(entry);
            ++entries;
        }
        EXPECT_EQ(entries, 1u) << "a temporary file was left behind in " << folderPath;
    }
}

namespace {

// A block of `bits`-bit samples showing the pattern, its rows `padding` bytes longer than the
// pixels, as blocks of a host application come.
struct PaddedBlock {
    // Declared before pixels, so it is destroyed after the view that points into it.
    std::vector<unsigned char> bytes;
    PixelHolder pixels{nullptr, &PixelData::Destroy};

    PaddedBlock(int width, int height, int channels, int sampleType, std::size_t padding)
    {
        // kSampleTypeUInt8 gives an 8-bit pattern, and either 16-bit type, the host-order one
        // included, gives a 16-bit pattern.
        PixelHolder pattern(makePatternPixels(width, height, channels, sampleType == kSampleTypeUInt8 ? 8 : 16),
                            &PixelData::Destroy);
        const std::size_t rowBytes = pattern->Stride() + padding;
        // 0xA5 fills the padding. A save that read the padding would write bytes a copy never has,
        // and the two files would differ.
        bytes.assign(rowBytes * std::size_t(height), 0xA5);
        for (int y = 0; y < height; ++y)
            std::memcpy(bytes.data() + rowBytes * std::size_t(y), pattern->Row(y), pattern->Stride());
        void* const planes[] = {bytes.data()};
        pixels.reset(PixelData::CreateNoOwnership(planes, 1, sampleType,
                                                  channels == 1 ? kSampleLayoutGray : kSampleLayoutRGBInterleaved,
                                                  width, height, rowBytes));
    }
};

} // namespace

// A view over a padded block, saved in place, must write the same bytes as the same pixels copied
// into an image by correctedImage. This holds for 8 and 16 bits, RGB and grey, rows padded or not,
// JPEG and TIFF.
TEST_F(ImageSaving, SavingABlockInPlaceWritesTheFileOfItsCopy)
{
    const std::string source = folder.file("camera.jpg");
    writeTestJpeg(source, 64, 48, 3, 95, false);
    addCameraMetadata(folder, source);
    ImageHolder opened(LoadFullImage(source, kFileFormatUnknown, metadataOptions(), nullptr));
    ASSERT_TRUE(opened);
    struct Case {
        const char* name;
        int channels;
        int sampleType;
        std::size_t padding;
        FileFormat format;
        Dictionary options;
    };
    const Case cases[] = {
        {"8-bit RGB JPEG Q90", 3, kSampleTypeUInt8, 0, kFileFormatJPEG, jpegOptions(90)},
        {"8-bit RGB JPEG Q75, padded rows", 3, kSampleTypeUInt8, 13, kFileFormatJPEG, jpegOptions(75)},
        {"16-bit RGB JPEG", 3, kSampleTypeUInt16, 0, kFileFormatJPEG, jpegOptions(90)},
        {"16-bit host RGB TIFF, padded rows", 3, kSampleTypeUInt16Host, 6, kFileFormatTIFF, tiffOptions(false)},
        {"8-bit grey compressed TIFF", 1, kSampleTypeUInt8, 0, kFileFormatTIFF, tiffOptions(true)},
        {"8-bit grey JPEG, padded rows", 1, kSampleTypeUInt8, 3, kFileFormatJPEG, jpegOptions(90)},
    };
    for (const Case& c : cases) {
        const PaddedBlock block(61, 37, c.channels, c.sampleType, c.padding);
        // The view must exist and be valid before it is used.
        ASSERT_TRUE(block.pixels && !block.pixels->IsInvalid()) << c.name;
        ImageHolder copied(correctedImage(*opened, *block.pixels));
        // The viewing image must share the block's buffer; the check below fails if it copied the
        // pixels.
        ImageHolder viewed(CreateImageViewingPixelData(block.pixels.get()));
        ASSERT_TRUE(viewed) << c.name;
        EXPECT_EQ(viewed->GetPixelData()->Buffer(), block.pixels->Buffer()) << c.name << ": the pixels were copied";
        EXPECT_EQ(viewed->Format().Size(), copied->Format().Size()) << c.name;
        // The viewed image takes the copy's metadata and profile, so the only difference left
        // between the two saves is how the pixels are held.
        viewed->SetExif(copied->GetExif());
        viewed->SetColorSpace(copied->GetColorSpace());
        const std::string fromCopy = folder.file("copy");
        const std::string inPlace = folder.file("in-place");
        // Two paths, then a byte-for-byte comparison of the two files.
        ASSERT_TRUE(copied->Save(fromCopy, c.format, c.options, nullptr)) << c.name;
        ASSERT_TRUE(viewed->Save(inPlace, c.format, c.options, nullptr)) << c.name;
        EXPECT_EQ(readBytes(inPlace), readBytes(fromCopy)) << c.name;
    }
    // An invalid sample type, and no block at all, must both give no viewing image.
    PixelHolder invalid(PixelData::Create(kSampleTypeInvalid, kSampleLayoutGray, 4, 4), &PixelData::Destroy);
    EXPECT_FALSE(ImageHolder(CreateImageViewingPixelData(invalid.get())));
    EXPECT_FALSE(ImageHolder(CreateImageViewingPixelData(nullptr)));
}

// A save cut off partway through by the file size limit must leave the old target and no temporary
// file, for JPEG and for TIFF.
TEST_F(ImageSaving, ASaveThatFailsMidwayLeavesTheTargetAsItWas)
{
    const std::string folderPath = folder.file("midway");
    std::filesystem::create_directory(folderPath);
    const std::string target = folderPath + "/photo.jpg";
    writeTestJpeg(target, 16, 16, 3, 90, false);
    const std::vector<unsigned char> before = readBytes(target);
    // 1024 by 768 by 3 is 2,359,296 bytes of samples, far above the 16 KiB the child may write
    // uncompressed.
    PixelHolder pixels(makePatternPixels(1024, 768, 3, 8), &PixelData::Destroy);

    for (FileFormat format : {kFileFormatJPEG, kFileFormatTIFF}) {
        // The file system refuses to let the temporary file grow past 16 KiB: the encoder fails
        // after it has written part of the picture.
        const pid_t child = ::fork();
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            // 16 << 10 is 16,384 bytes, for the soft and the hard limit alike. It is set in the
            // child only, so the parent's later file work is unaffected.
            const rlimit limit{16 << 10, 16 << 10};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(3);
            ImageHolder image(CreateImageViewingPixelData(pixels.get()));
            StatusTemplate status;
            const bool saved = image->Save(target, format, format == kFileFormatJPEG ? jpegOptions(95) : tiffOptions(false),
                                           &status);
            ::_exit(saved ? 1 : (status.IsError() ? 0 : 2));
        }
        int result = -1;
        ASSERT_EQ(::waitpid(child, &result, 0), child);
        ASSERT_TRUE(WIFEXITED(result));
        EXPECT_EQ(WEXITSTATUS(result), 0) << "format " << format;
        EXPECT_EQ(readBytes(target), before) << "format " << format;
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(folderPath))
            entries.push_back(entry.path().filename().string());
        EXPECT_EQ(entries, std::vector<std::string>{"photo.jpg"}) << "a temporary file was left behind";
    }
}

namespace {

// A profile of `size` bytes: a valid sRGB profile followed by more bytes, its header stating
// its whole size.
std::vector<unsigned char> profileOfSize(std::size_t size)
{
    // Starts from a valid profile and fills the rest with bytes from i*131 % 251, then writes size
    // into the first four header bytes, most significant first: 16,707,345 is 0x00FEEF11, giving
    // bytes 00 FE EF 11.
    std::vector<unsigned char> profile = makeIccProfile();
    const std::size_t valid = profile.size();
    profile.resize(size);
    for (std::size_t i = valid; i < size; ++i)
        profile[i] = static_cast<unsigned char>(i * 131 % 251);
    for (int i = 0; i < 4; ++i)
        profile[std::size_t(i)] = static_cast<unsigned char>(size >> (8 * (3 - i)));
    return profile;
}

// The bytes of the file that a second reader finds where a tag states a picture lies: `start` and
// `length` as it reads them (a start counted from the file's first byte). Empty when the file does
// not hold them.
Bytes bytesStatedAt(const std::string& path, const std::string& start, const std::string& length)
{
    // Starts and lengths arrive as printed decimal text. An empty start points at the file's end
    // and an empty length counts as 0, so either gives an empty result. A range outside the file
    // also gives an empty result, and count is compared with file.size() - first so that first +
    // count cannot overflow.
    const Bytes file = readBytes(path);
    const std::size_t first = start.empty() ? file.size() : std::stoul(start);
    const std::size_t count = length.empty() ? 0 : std::stoul(length);
    if (first > file.size() || count > file.size() - first)
        return Bytes();
    return Bytes(file.begin() + std::ptrdiff_t(first), file.begin() + std::ptrdiff_t(first + count));
}

bool hasTemporaryFiles(const std::string& folderPath)
{
    // Any entry whose name starts with a dot counts as a temporary file.
    const std::vector<std::string> entries = folderEntries(folderPath);
    return std::any_of(entries.begin(), entries.end(), [](const std::string& name) { return name[0] == '.'; });
}

} // namespace

// A JPEG file numbers the chunks of its profile in one byte: a profile that needs more than 255
// chunks cannot be carried, and its save is refused with the target untouched. A TIFF file
// carries it whole.
TEST_F(ImageSaving, ColourProfilesAreSavedWholeOrRefused)
{
    // 255 chunks of 65,519 bytes make 16,707,345 bytes. One byte more needs a 256th chunk, which a
    // one-byte chunk number cannot count.
    constexpr std::size_t kLargestJpegProfile = 255 * 65519; // JPEG's profile chunks hold 65,519 bytes
    struct Case {
        const char* name;
        FileFormat format;
        std::size_t profileSize;
        bool saved;
    };
    const Case cases[] = {
        {"JPEG with the largest profile it can carry", kFileFormatJPEG, kLargestJpegProfile, true},
        {"JPEG with a profile one byte larger", kFileFormatJPEG, kLargestJpegProfile + 1, false},
        {"TIFF with a profile larger than a JPEG can carry", kFileFormatTIFF, kLargestJpegProfile + 1, true},
    };
    for (const Case& c : cases) {
        const std::string target = folder.file(c.format == kFileFormatJPEG ? "target.jpg" : "target.tif");
        // The target already holds three bytes, which a refused save must leave as they are.
        const std::vector<unsigned char> original = {'o', 'l', 'd'};
        writeBytes(target, original);
        const std::vector<unsigned char> profile = profileOfSize(c.profileSize);
        PixelHolder pixels(makePatternPixels(40, 30, 3, 8), &PixelData::Destroy);
        ImageHolder image(CreateImageFromPixelData(pixels.get()));
        ColorSpaceHolder colorSpace(new ColorSpace(profile));
        image->SetColorSpace(colorSpace.get());
        StatusTemplate status;
        const bool saved = image->Save(target, c.format, c.format == kFileFormatJPEG ? jpegOptions(90) : tiffOptions(false),
                                       &status);
        ASSERT_EQ(saved, c.saved) << c.name << ": " << status.GetMessage();
        // Refused or not, the save may leave no dot-named file beside the target.
        EXPECT_FALSE(hasTemporaryFiles(folder.path())) << c.name;
        if (!saved) {
            EXPECT_EQ(status.GetCode(), kStatusProfileTooLarge) << c.name;
            EXPECT_EQ(readBytes(target), original) << c.name;
            continue;
        }
        // Compared with == inside EXPECT_TRUE, so a failure prints the message rather than two 16
        // MB vectors.
        EXPECT_TRUE(readIccProfile(target) == profile) << c.name << ": the profile does not read back whole";
        ImageHolder reloaded(LoadFullImage(target, kFileFormatUnknown, metadataOptions(), &status));
        ASSERT_TRUE(reloaded) << c.name << ": " << status.GetMessage();
        // JPEG pixels may stray by 40; TIFF ones may not stray at all.
        EXPECT_LE(largestPatternError(*reloaded->GetPixelData(), 8), c.format == kFileFormatJPEG ? 40u : 0u) << c.name;
    }
}

// Metadata that another program left as cameras do not: what a save writes reads, without a
// warning and with no validation warning its source did not have (but for one a TIFF file's rules
// give a tag worth keeping), as the source reads to a reader that finds moved maker notes
// (exiftool's -FixBase), tag for tag, or is left out where it cannot be written right. A maker note written as read is the same in a save of the save, and no tag of
// the EXIF directory is left out for its sake.
TEST_F(ImageSaving, UnusualMetadataIsWrittenAsItReadsOrLeftOut)
{
    // APP1 content starts with this header and APP13 content with photoshopHeader, both ending in
    // a NUL byte.
    const std::vector<unsigned char> exifHeader = {'E', 'x', 'i', 'f', 0, 0};
    const std::vector<unsigned char> photoshopHeader = {'P', 'h', 'o', 't', 'o', 's', 'h', 'o', 'p', ' ',
                                                        '3', '.', '0', 0};
    // A tag of a maker note kept as stated whose value lies past it: a save reads the value from
    // whatever follows the maker note there, or warns that it cannot.
    struct LeadsElsewhere {
        const char* key;
        std::set<std::string> warnings;
    };
    const LeadsElsewhere dataDump = {
        "Nikon:DataDump",
        {"[minor] Bad offset for MakerNotes DataDump", "[minor] Error reading value for MakerNotes entry 4"}};
    // One source file, the group of tags that must survive, and one tag with the value the tool
    // reads in the source, which proves the source was built as meant.
    struct Case {
        const char* name;
        int appNumber; // the JPEG segment the content goes into; 0: the content is a TIFF file
        std::vector<unsigned char> header;
        std::vector<unsigned char> content;
        const char* group; // the tags that must read as in the source: those whose group starts so
        const char* sourceTag;
        const char* sourceValue; // what a second reader reads in the source
        bool kept;
        // The bytes a save states for its maker note, as does a save of that save; 0: not checked.
        std::size_t savedNoteBytes = 0;
        const LeadsElsewhere* leadsElsewhere = nullptr;
        // The tags that state where in the file `preview` lies, and its length: the save moves the
        // preview, and they lead to it where it is. Null when the metadata hold no preview.
        const char* pictureStart = nullptr;
        const char* pictureLength = nullptr;
        // A validation warning a TIFF save may gain: the price of a tag it keeps. Null for none.
        const char* acceptedTiffWarning = nullptr;
    };
    // A small JPEG that one maker note points to as its preview; its bytes are what the stated
    // start and length must lead to, in the source and in each save.
    writeTestJpeg(folder.file("preview.jpg"), 32, 24, 3, 80, false);
    const Bytes preview = readBytes(folder.file("preview.jpg"));
    // kept is false only for the note whose offsets lead nowhere, which must be left out entirely.
    // savedNoteBytes is set where a note's stated size is checked across two saves.
    const Case cases[] = {
        {"a Canon maker note where the camera wrote it", 1, exifHeader, canonExif({}), "Canon:",
         "Canon:MinFocalLength", "3.8", true},
        {"a Canon maker note moved 128 bytes without its offsets", 1, exifHeader,
         canonExif({CanonCamera::PowerShotSX60HS, -128}), "Canon:", "Canon:MinFocalLength", "3.8", true},
        {"an older Canon maker note, without a footer, where the camera wrote it", 1, exifHeader,
         canonExif({CanonCamera::Ixus40}), "Canon:", "Canon:MaxFocalLength", "17.4", true},
        {"an older Canon maker note, without a footer, moved 64 bytes the other way", 1, exifHeader,
         canonExif({CanonCamera::Ixus40, 64}), "Canon:", "Canon:MaxFocalLength", "17.4", true},
        {"a Canon maker note kept little-endian in big-endian EXIF data and moved 62 bytes", 1, exifHeader,
         canonExif({CanonCamera::Ixus40, 62, false, true}), "Canon:", "Canon:MaxFocalLength", "17.4", true},
        {"a Canon maker note whose offsets lead nowhere", 1, exifHeader,
         canonExif({CanonCamera::PowerShotSX60HS, -128, true}), "Canon:", "Canon:CanonModelID", "50724864", false},
        {"IPTC times of day without a zone", 13, photoshopHeader, iptcResourcesWithTimes(), "IPTC:",
         "IPTC:TimeCreated", "10:11:12", true},
        {"a Nikon maker note", 1, exifHeader, nikonExif(), "Nikon", "Nikon:Lens", "24 70 2.8 2.8", true},
        // The bit depth and the scan directory past the stated bytes are the maker note's own.
        {"a Nikon maker note whose entries reach past its stated size", 1, exifHeader, nikonCompactExif(), "Nikon",
         "Nikon:NEFBitDepth", "0 0 0 0", true, 3332},
        {"a Nikon maker note whose entries reach past its stated size, in a TIFF file", 0, {}, nikonCompactExif(true),
         "Nikon", "Nikon:NEFBitDepth", "0 0 0 0", true, 3332},
        // Bytes other parts of the file hold, or that it does not hold, are not the maker note's.
        {"a Nikon maker note whose data dump reaches over the user comment", 1, exifHeader,
         nikonExifReaching(NikonDumpReach::OverTheUserComment), "Nikon", "Nikon:Quality", "NORMAL", true, 168},
        {"a Nikon maker note whose data dump reaches over the user comment, in a TIFF file", 0, {},
         nikonExifReaching(NikonDumpReach::OverTheUserComment, true), "Nikon", "Nikon:Quality", "NORMAL", true, 168},
        {"a Nikon maker note whose data dump reaches into the pixels, in a TIFF file", 0, {},
         nikonExifReaching(NikonDumpReach::IntoThePixels, true), "Nikon", "Nikon:Quality", "NORMAL", true, 168,
         &dataDump},
        {"a Nikon maker note whose data dump reaches past the EXIF data's end", 1, exifHeader,
         nikonExifReaching(NikonDumpReach::PastTheFilesEnd), "Nikon", "Nikon:Quality", "NORMAL", true, 168, &dataDump},
        {"a Nikon maker note whose data dump reaches past the file's end, in a TIFF file", 0, {},
         nikonExifReaching(NikonDumpReach::PastTheFilesEnd, true), "Nikon", "Nikon:Quality", "NORMAL", true, 168,
         &dataDump},
        // The bytes past it are no other part's, but JPEG EXIF data cannot hold them.
        {"a Nikon maker note whose data dump reaches 65,533 bytes past its end, in a TIFF file", 0, {},
         nikonExifReaching(NikonDumpReach::FarPastTheNote, true), "Nikon", "Nikon:Quality", "NORMAL", true, 168,
         &dataDump},
        {"a Panasonic maker note of 81 entries, two of them named alike by the metadata library", 1, exifHeader,
         panasonicExif(), "Panasonic:", "Panasonic:ContrastMode", "3", true},
        {"a Casio maker note whose preview's start is stated beside the preview", 1, exifHeader, casioExif(preview),
         "Casio:", "Casio:FocalLength", "7.9", true, 0, nullptr, "Casio:PreviewImageStart", "Casio:PreviewImageLength"},
        {"a camera's Adobe RGB picture, whose interoperability index alone tells its colours", 1, exifHeader,
         adobeRgbCameraExif(), "InteropIFD:", "InteropIFD:InteropIndex", "R03", true, 0, nullptr, nullptr, nullptr,
         "[minor] InteropIFD tag 0x0001 InteropIndex is not allowed in TIFF"},
    };
    for (const Case& c : cases) {
        // appNumber 0 writes the content as the whole TIFF file. Otherwise the content goes,
        // behind its header, into that APP segment of a fresh 64 by 48 JPEG.
        const std::string source = folder.file(c.appNumber == 0 ? "source.tif" : "source.jpg");
        if (c.appNumber == 0) {
            writeBytes(source, c.content);
        } else {
            writeTestJpeg(source, 64, 48, 3, 95, false);
            std::vector<unsigned char> jpeg = readBytes(source);
            std::vector<unsigned char> segment = c.header;
            segment.insert(segment.end(), c.content.begin(), c.content.end());
            insertJpegSegment(jpeg, c.appNumber, segment);
            writeBytes(source, jpeg);
        }
        // The reference reading uses the -FixBase option, so a maker note moved without its
        // offsets reads as it was written. The ASSERT that follows proves the source before
        // anything is saved.
        auto read = readTags(source, {"-FixBase"});
        ASSERT_EQ(read[c.sourceTag], c.sourceValue) << c.name;
        if (c.pictureStart) {
            ASSERT_TRUE(bytesStatedAt(source, read[c.pictureStart], read[c.pictureLength]) == preview) << c.name;
        }
        // Warnings the source already draws are allowed in the save, together with those that the
        // case's out-of-note tag brings.
        std::set<std::string> acceptedWarnings = validationWarnings(source);
        if (c.leadsElsewhere)
            acceptedWarnings.insert(c.leadsElsewhere->warnings.begin(), c.leadsElsewhere->warnings.end());
        // The save reads as the source: its tags of the case's group, every one of them where they
        // are kept, and every tag of the EXIF directory; it draws no warning the source did not. A
        // preview's start leads to the preview where the save put it.
        const auto expectReadAsSource = [&](const std::string& saved, const std::string& label) {
            auto written = readTags(saved);
            int carried = 0;
            for (const auto& [key, value] : written) {
                if (key.rfind(c.group, 0) != 0)
                    continue;
                ++carried;
                const bool leadsElsewhere = c.leadsElsewhere && key == c.leadsElsewhere->key;
                if (!leadsElsewhere && (!c.pictureStart || key != c.pictureStart)) {
                    EXPECT_EQ(value, read[key]) << label << ": " << key;
                }
            }
            if (c.pictureStart) {
                EXPECT_TRUE(bytesStatedAt(saved, written[c.pictureStart], written[c.pictureLength]) == preview)
                    << label << ": " << c.pictureStart << " does not lead to the picture";
            }
            // Some tag of the group must be present exactly when the case says the note is kept.
            EXPECT_EQ(carried > 0, c.kept) << label;
            // In the other direction, every source tag of the group must be in the save when the
            // note is kept, and every ExifIFD tag must always be there with its value.
            for (const auto& [key, value] : read) {
                const bool leadsElsewhere = c.leadsElsewhere && key == c.leadsElsewhere->key;
                if (c.kept && key.rfind(c.group, 0) == 0 && !leadsElsewhere) {
                    EXPECT_EQ(written.count(key), 1u) << label << ": " << key << " was left out";
                }
                if (key.rfind("ExifIFD:", 0) == 0) {
                    EXPECT_EQ(written.count(key), 1u) << label << ": " << key << " is left out";
                    EXPECT_EQ(written[key], value) << label << ": " << key;
                }
            }
            // Only a warning that differs from the source's warning is checked against the
            // accepted set.
            const auto warning = written.find("ExifTool:Warning");
            if (warning != written.end() && warning->second != read["ExifTool:Warning"]) {
                EXPECT_EQ(acceptedWarnings.count(warning->second), 1u) << label << ": " << warning->second;
            }
        };
        // Expects the save to succeed and returns the result, so the callers can ASSERT on it and
        // stop the case.
        const auto save = [](const Image& opened, const std::string& path, FileFormat format) {
            PixelHolder corrected(makePatternPixels(40, 30, 3, 8), &PixelData::Destroy);
            ImageHolder image(correctedImage(opened, *corrected));
            StatusTemplate status;
            const bool saved =
                image->Save(path, format, format == kFileFormatJPEG ? jpegOptions(90) : tiffOptions(false), &status);
            EXPECT_TRUE(saved) << path << ": " << status.GetMessage();
            return saved;
        };
        ImageHolder opened(LoadFullImage(source, kFileFormatUnknown, metadataOptions(), nullptr));
        ASSERT_TRUE(opened) << c.name;
        for (FileFormat format : {kFileFormatJPEG, kFileFormatTIFF}) {
            const std::string label = std::string(c.name) + (format == kFileFormatJPEG ? ", JPEG" : ", TIFF");
            const std::string saved = folder.file(format == kFileFormatJPEG ? "saved.jpg" : "saved.tif");
            ASSERT_TRUE(save(*opened, saved, format)) << label;
            expectReadAsSource(saved, label);
            // A TIFF save may gain the one validation warning its case accepts for a kept tag; a
            // JPEG save may not.
            std::set<std::string> accepted = acceptedWarnings;
            if (format == kFileFormatTIFF && c.acceptedTiffWarning)
                accepted.insert(c.acceptedTiffWarning);
            EXPECT_EQ(validationWarningsGained(accepted, saved), std::set<std::string>()) << label;
            // Where savedNoteBytes is set, the saved note's stated size must be that number.
            // Saving the reopened save again must give the same size, so the note does not grow
            // from save to save.
            if (c.savedNoteBytes == 0)
                continue;
            EXPECT_EQ(statedMakerNoteBytes(saved), c.savedNoteBytes) << label;
            const std::string savedAgain = folder.file(format == kFileFormatJPEG ? "again.jpg" : "again.tif");
            ImageHolder reopened(LoadFullImage(saved, kFileFormatUnknown, metadataOptions(), nullptr));
            ASSERT_TRUE(reopened) << label;
            ASSERT_TRUE(save(*reopened, savedAgain, format)) << label;
            expectReadAsSource(savedAgain, label + ", saved again");
            EXPECT_EQ(statedMakerNoteBytes(savedAgain), c.savedNoteBytes) << label << ", saved again";
        }
    }
}

namespace {

// One group's resolution: the horizontal and vertical values, and the unit as the tool prints it,
// such as inches, cm or None.
struct StatedResolution {
    double x;
    double y;
    std::string unit;
};

// Each resolution a file states, by the group that states it ("IFD0", "JFIF").
std::map<std::string, StatedResolution> statedResolutions(const std::string& path)
{
    // Keys come as Group:Tag. Each group that prints an XResolution gives one entry, with the Y
    // value and the unit read from the same group.
    auto tags = readPrintedTags(path, {"XResolution", "YResolution", "ResolutionUnit"});
    std::map<std::string, StatedResolution> stated;
    for (const auto& [key, value] : tags) {
        const std::string group = key.substr(0, key.find(':'));
        if (key == group + ":XResolution")
            stated[group] = {std::stod(value), std::stod(tags[group + ":YResolution"]), tags[group + ":ResolutionUnit"]};
    }
    return stated;
}

} // namespace

// The print size a layout program gives a saved picture comes from its resolution: a save states
// the one the picture had, whether its TIFF tags, its EXIF data or its JPEG's JFIF density held it,
// and a picture that had none is saved at the 72 dpi readers take for it (a JFIF density that
// gives the pixels' shape alone stays so). The EXIF data a save writes are whole: it gains no
// validation warning that its source did not have, whatever the source held.
TEST_F(ImageSaving, APictureKeepsItsResolution)
{
    struct Case {
        const char* name;
        bool tiff;
        std::vector<std::string> tags;
        StatedResolution resolution;
        int channels = 3;
        bool progressive = false;
    };
    // 72 dots per inch on both axes is what a picture without a stated resolution must be saved
    // with.
    const StatedResolution unstated = {72, 72, "inches"};
    const Case cases[] = {
        {"TIFF at 300 dpi", true, {"-XResolution=300", "-YResolution=300", "-ResolutionUnit=inches"}, {300, 300, "inches"}},
        {"TIFF in pixels per centimetre", true, {"-XResolution=118.11", "-YResolution=59.055", "-ResolutionUnit=cm"},
         {118.11, 59.055, "cm"}},
        {"JPEG whose EXIF data say 314 dpi", false,
         {"-Make=Canon", "-IFD0:XResolution=314", "-IFD0:YResolution=314", "-IFD0:ResolutionUnit=inches"},
         {314, 314, "inches"}},
        {"JPEG with a JFIF density of 300 dpi alone", false,
         {"-JFIF:XResolution=300", "-JFIF:YResolution=300", "-JFIF:ResolutionUnit=inches"}, {300, 300, "inches"}},
        {"JPEG with a JFIF density that gives the pixels' shape alone, 1:2", false,
         {"-JFIF:XResolution=1", "-JFIF:YResolution=2", "-JFIF:ResolutionUnit=None"}, {1, 2, "None"}},
        {"grey JPEG without metadata", false, {}, unstated, 1},
        {"progressive JPEG without metadata", false, {}, unstated, 3, true},
    };
    for (const Case& c : cases) {
        const std::string source = folder.file(c.tiff ? "source.tif" : "source.jpg");
        if (c.tiff)
            writeTestTiff(source, TiffRecipe());
        else
            writeTestJpeg(source, 48, 40, c.channels, 90, c.progressive);
        if (!c.tags.empty()) {
            ASSERT_TRUE(writeTags(source, c.tags)) << c.name;
        }
        const std::set<std::string> sourceWarnings = validationWarnings(source);
        ImageHolder opened(LoadFullImage(source, kFileFormatUnknown, metadataOptions(), nullptr));
        ASSERT_TRUE(opened) << c.name;
        for (const FileFormat format : {kFileFormatJPEG, kFileFormatTIFF}) {
            const std::string saved = folder.file(format == kFileFormatJPEG ? "saved.jpg" : "saved.tif");
            PixelHolder corrected(makePatternPixels(40, 30, c.channels, 8), &PixelData::Destroy);
            ImageHolder image(correctedImage(*opened, *corrected));
            StatusTemplate status;
            ASSERT_TRUE(image->Save(saved, format, Dictionary(), &status)) << c.name << ": " << status.GetMessage();
            const auto stated = statedResolutions(saved);
            // Every save must state a resolution in at least one group.
            EXPECT_FALSE(stated.empty()) << c.name << ", saved as " << saved;
            // The allowed error is relative, so 118.11 may differ by about 0.0000118.
            for (const auto& [group, resolution] : stated) {
                SCOPED_TRACE(std::string(c.name) + ", saved as " + saved + ": " + group);
                // A JFIF unit of None beside a real resolution gives only the pixels' shape; it is
                // compared only when the source's own unit was None.
                if (group == "JFIF" && resolution.unit == "None" && c.resolution.unit != "None")
                    continue; // the pixels' shape, beside the resolution stated in the EXIF data
                // The TIFF library keeps a resolution in single precision.
                EXPECT_NEAR(resolution.x, c.resolution.x, c.resolution.x * 1e-7);
                EXPECT_NEAR(resolution.y, c.resolution.y, c.resolution.y * 1e-7);
                EXPECT_EQ(resolution.unit, c.resolution.unit);
            }
            // The save may show no validation warning that the source lacked.
            EXPECT_EQ(validationWarningsGained(sourceWarnings, saved), std::set<std::string>())
                << c.name << ", saved as " << saved;
        }
    }
}

// A TIFF file keeps IPTC datasets in its Photoshop image resources as well as in its IPTC tag; a
// program that wrote new datasets into the tag left the others in the resources. A save keeps
// them all, where JPEG and TIFF readers find them.
TEST_F(ImageSaving, IptcOfPhotoshopResourcesIsKept)
{
    // A tiled 16-bit TIFF whose resources, built by photoshopResources, hold datasets 90 and 120,
    // which the expected map names City and Caption-Abstract.
    TiffRecipe recipe;
    recipe.bits = 16;
    recipe.tiled = true;
    recipe.photoshopResources = photoshopResources({{90, "Kiel"}, {120, "Strand im Sommer"}});
    const std::string source = folder.file("layout.tif");
    writeTestTiff(source, recipe);
    // Three more datasets go into the IPTC tag, two of them with letters outside ASCII, which must
    // read back unchanged.
    ASSERT_TRUE(writeTags(source, {"-IPTC:Keywords=Küste", "-IPTC:By-line=Zoë", "-IPTC:CopyrightNotice=x"}));
    const std::map<std::string, std::string> expected = {{"Keywords", "Küste"},
                                                         {"By-line", "Zoë"},
                                                         {"CopyrightNotice", "x"},
                                                         {"City", "Kiel"},
                                                         {"Caption-Abstract", "Strand im Sommer"}};
    ImageHolder opened(LoadFullImage(source, kFileFormatUnknown, metadataOptions(), nullptr));
    ASSERT_TRUE(opened);
    for (const FileFormat format : {kFileFormatJPEG, kFileFormatTIFF}) {
        const std::string saved = folder.file(format == kFileFormatJPEG ? "saved.jpg" : "saved.tif");
        PixelHolder corrected(makePatternPixels(40, 30, 3, 16), &PixelData::Destroy);
        ImageHolder image(correctedImage(*opened, *corrected));
        StatusTemplate status;
        ASSERT_TRUE(image->Save(saved, format, Dictionary(), &status)) << status.GetMessage();
        // All five must read back in both formats, whichever place in the source held them.
        auto tags = readPrintedTags(saved, {"IPTC:all"});
        for (const auto& [name, value] : expected)
            EXPECT_EQ(tags["IPTC:" + name], value) << saved;
    }
}
