// Files whose reads fail while they load, as on a network or a broken disk: a file system of our
// own serves them and fails the reads a case asks for. Whatever part of the file cannot be read,
// its pixels or only its metadata, the load is refused with a read error: it neither ends the
// program nor gives the picture without its metadata. So is a file that another program cuts or
// rewrites after it was opened.

#include "Orvo/Framework.h"

#include "support/FailingMount.h"
#include "support/FilePatching.h"
#include "support/MetadataOptions.h"
#include "support/MetadataTool.h"
#include "support/Released.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

using namespace Orvo;
using namespace OrvoTest;

namespace {

using ImageHolder = std::unique_ptr<Image, Released>;
using Bytes = std::vector<unsigned char>;

// A camera's comment long enough to fill pages of the file that nothing but the metadata lies in.
const std::string kComment(40000, 'c');

// Where the comment's bytes lie in the file.
std::uint64_t commentMiddle(const std::string& path)
{
    const Bytes bytes = readBytes(path);
    const auto run = std::search(bytes.begin(), bytes.end(), kComment.begin(), kComment.end());
    EXPECT_NE(run, bytes.end()) << "no comment in " << path;
    return std::uint64_t(run - bytes.begin()) + kComment.size() / 2;
}

// Where a TIFF's first directory and its last strip or tile lie.
struct TiffPlaces {
    std::uint64_t directory = 0;
    std::uint64_t lastPieceStart = 0;
    std::uint64_t lastPieceBytes = 0;
};

TiffPlaces tiffPlaces(const std::string& path)
{
    TiffPlaces places;
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    places.directory = TIFFCurrentDirOffset(tiff);
    const std::uint32_t pieces = TIFFIsTiled(tiff) ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    for (std::uint32_t piece = 0; piece < pieces; ++piece) {
        if (TIFFGetStrileOffset(tiff, piece) >= places.lastPieceStart) {
            places.lastPieceStart = TIFFGetStrileOffset(tiff, piece);
            places.lastPieceBytes = TIFFGetStrileByteCount(tiff, piece);
        }
    }
    TIFFClose(tiff);
    return places;
}

// Where the picture data lie in the file: the middle of a JPEG's scan, or of a TIFF's last strip
// (past the first 64 KiB, which tell the file's format, so that the TIFF library meets it).
std::uint64_t pictureDataMiddle(const std::string& path)
{
    if (path.rfind(".jpg") != std::string::npos) {
        const Bytes bytes = readBytes(path);
        const std::size_t scan = jpegScanStart(bytes);
        return scan + (bytes.size() - scan) / 2;
    }
    const TiffPlaces places = tiffPlaces(path);
    return places.lastPieceStart + places.lastPieceBytes / 2;
}

enum class Fault { FailedRead, CutShort };

class ReadFailures : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string unavailable = FailingMount::unavailable();
        if (!unavailable.empty())
            GTEST_SKIP() << unavailable;
        if (!hasMetadataTool())
            GTEST_SKIP() << "exiftool (libimage-exiftool-perl) is not installed";
        writeTestJpeg(folder.file("camera.jpg"), 640, 480, 3, 90, false);
        TiffRecipe recipe;
        recipe.width = 640;
        recipe.height = 480;
        writeTestTiff(folder.file("camera.tif"), recipe);
        for (const char* name : {"camera.jpg", "camera.tif"})
            ASSERT_TRUE(writeTags(folder.file(name), {"-Make=Canon", "-Model=Canon EOS R5", "-UserComment=" + kComment}));
    }

    // A new mount that serves the file with the faults.
    std::unique_ptr<FailingMount> serve(const std::string& name, const FailingMount::Faults& faults)
    {
        const std::string mountPoint = folder.file("mount" + std::to_string(++m_mounts));
        std::filesystem::create_directory(mountPoint);
        return std::make_unique<FailingMount>(folder.file(name), faults, mountPoint);
    }

    TemporaryFolder folder;

private:
    int m_mounts = 0;
};

} // namespace

TEST_F(ReadFailures, AFileThatCannotBeReadWholeIsRefused)
{
    // Served without faults, the files open whole, with their metadata.
    for (const char* name : {"camera.jpg", "camera.tif"}) {
        const auto intact = serve(name, {});
        if (!intact->mounted())
            GTEST_SKIP() << "the file system cannot be mounted here (a FUSE mount needs root or fusermount3)";
        StatusTemplate status;
        ImageHolder image(LoadFullImage(intact->path(), kFileFormatUnknown, metadataOptions(), &status));
        ASSERT_TRUE(image) << name << ": " << status.GetMessage();
        EXPECT_EQ(image->GetExif()->GetValue(Exif::kMetaDataMakerKey).AsString(), "Canon") << name;
    }

    struct Case {
        const char* name;
        const char* file;
        bool inMetadata; // else in the picture data
        Fault fault;
    };
    const Case cases[] = {
        {"JPEG whose EXIF data cannot be read", "camera.jpg", true, Fault::FailedRead},
        {"JPEG cut short in its EXIF data", "camera.jpg", true, Fault::CutShort},
        {"JPEG whose picture data cannot be read", "camera.jpg", false, Fault::FailedRead},
        {"TIFF whose EXIF directory cannot be read", "camera.tif", true, Fault::FailedRead},
        {"TIFF cut short in its EXIF directory", "camera.tif", true, Fault::CutShort},
        {"TIFF whose picture data cannot be read", "camera.tif", false, Fault::FailedRead},
    };
    for (const Case& c : cases) {
        const std::string original = folder.file(c.file);
        const std::uint64_t where = c.inMetadata ? commentMiddle(original) : pictureDataMiddle(original);
        FailingMount::Faults faults;
        if (c.fault == Fault::FailedRead) {
            faults.failingFrom = where;
            faults.failingTo = where + 1;
        } else {
            faults.dataEnd = where;
        }
        const auto mount = serve(c.file, faults);
        ASSERT_TRUE(mount->mounted()) << c.name;
        StatusTemplate status;
        ImageHolder image(LoadFullImage(mount->path(), kFileFormatUnknown, metadataOptions(), &status));
        EXPECT_FALSE(image) << c.name;
        EXPECT_EQ(status.GetCode(), kStatusReadError) << c.name << ": " << status.GetMessage();
        EXPECT_NE(status.GetMessage().find(c.file), std::string::npos) << c.name << ": " << status.GetMessage();
    }
}

// A TIFF laid out as cameras and scanners write it, its directory ahead of its pixels, that another
// program (a sync client, an import) cuts or rewrites shorter after it was opened: its directory
// still reads, its last strip or tile does not. The load is refused with a read error, whether the
// pixels lie in strips or tiles, compressed or not, and nothing is read or written outside a buffer.
TEST(FilesChangedWhileOpen, ATiffCutOrRewrittenShorterIsRefused)
{
    if (!hasMetadataTool())
        GTEST_SKIP() << "exiftool (libimage-exiftool-perl) is not installed";
    struct Layout {
        const char* name;
        std::uint16_t compression;
        bool tiled;
    };
    const Layout layouts[] = {
        {"strips", COMPRESSION_NONE, false},
        {"LZW strips", COMPRESSION_LZW, false},
        {"Deflate tiles", COMPRESSION_ADOBE_DEFLATE, true},
    };
    enum class Change { CutInTheLastPiece, CutBeforeTheLastPiece, RewrittenShorter };
    const std::pair<Change, const char*> changes[] = {
        {Change::CutInTheLastPiece, "cut in the middle of its last strip or tile"},
        {Change::CutBeforeTheLastPiece, "cut where its last strip or tile begins"},
        {Change::RewrittenShorter, "rewritten in place, with half its last strip or tile of other bytes"},
    };
    TemporaryFolder folder;
    const std::string path = folder.file("synced.tif");
    for (const Layout& layout : layouts) {
        TiffRecipe recipe;
        recipe.width = 640;
        recipe.height = 480;
        recipe.compression = layout.compression;
        recipe.tiled = layout.tiled;
        writeTestTiff(path, recipe);
        // The metadata tool writes the file again with its directory first, as a camera does.
        ASSERT_TRUE(writeTags(path, {"-Make=Canon"})) << layout.name;
        const Bytes original = readBytes(path);
        const TiffPlaces places = tiffPlaces(path);
        ASSERT_LT(places.directory, places.lastPieceStart) << layout.name;
        // Past the first 64 KiB, which tell the file's format: the cut is met by the TIFF library.
        ASSERT_GT(places.lastPieceStart, 64u * 1024u) << layout.name;
        const std::uint64_t middle = places.lastPieceStart + places.lastPieceBytes / 2;

        for (const auto& [change, changeName] : changes) {
            const std::string name = std::string(layout.name) + " " + changeName;
            writeBytes(path, original);
            StatusTemplate status;
            const PictureFile file(path, &status);
            ASSERT_TRUE(file.IsOpen()) << name << ": " << status.GetMessage();
            if (change == Change::CutInTheLastPiece) {
                std::filesystem::resize_file(path, middle);
            } else if (change == Change::CutBeforeTheLastPiece) {
                std::filesystem::resize_file(path, places.lastPieceStart);
            } else {
                Bytes rewritten(original.begin(), original.begin() + std::ptrdiff_t(places.lastPieceStart));
                rewritten.resize(std::size_t(middle), 0x5A);
                writeBytes(path, rewritten);
            }
            ImageHolder image(LoadFullImage(file, kFileFormatUnknown, Dictionary(), &status));
            EXPECT_FALSE(image) << name;
            EXPECT_EQ(status.GetCode(), kStatusReadError) << name << ": " << status.GetMessage();
            EXPECT_NE(status.GetMessage().find("synced.tif"), std::string::npos) << name << ": " << status.GetMessage();
        }
    }
}
