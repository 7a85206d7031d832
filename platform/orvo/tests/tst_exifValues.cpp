/*
 * Checks Exif as a store of values by key: what each key keeps and gives back, what it refuses,
 * how copies behave, raw TIFF tags read by number, and how Load and the load options decide which
 * metadata arrives. The ExifFromFiles tests write tags with the command-line metadata tool, read
 * them back with it, and are skipped when the tool is not installed.
 */
#include "Orvo/Framework.h"

#include "support/MetadataTool.h"
#include "support/Released.h"
#include "support/TestFiles.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orvo;
using namespace OrvoTest;

namespace {

using ImageHolder = std::unique_ptr<Image, Released>;
using ExifHolder = std::unique_ptr<Exif, Released>;

// The four reals, in the order given, that the lens-info key takes as one array.
ValueArray lensInfo(double a, double b, double c, double d)
{
    ValueArray array;
    for (double value : {a, b, c, d})
        array.Append(value);
    return array;
}

// EXIF reading is always on; maker-note reading and the XMP sidecar are switched by the arguments.
Dictionary options(bool makerNote, bool sidecar)
{
    Dictionary dictionary;
    dictionary.SetValueForKey(kImageLoadOptionEXIFData, true);
    dictionary.SetValueForKey(kImageLoadOptionEXIFMakerNote, makerNote);
    dictionary.SetValueForKey(kImageLoadOptionXMPSidecar, sidecar);
    return dictionary;
}

} // namespace

TEST(ExifValues, EveryKeyKeepsWhatIsWritten)
{
    // Written and read differ where the store changes the value: orientation 0 and 9 read back as
    // 1, and an integer focal length of 14 reads back as the real 14.0.
    struct Case {
        const char* key;
        Value written;
        Value read;
    };
    const Case cases[] = {
        {Exif::kMetaDataMakerKey, "NIKON CORPORATION", "NIKON CORPORATION"},
        {Exif::kMetaDataModelKey, "NIKON D800", "NIKON D800"},
        {Exif::kMetaDataSoftwareKey, "Orvo Lumaro 2", "Orvo Lumaro 2"},
        {Exif::kMetaDataDateTimeOriginalKey, "2020:01:02 03:04:05", "2020:01:02 03:04:05"},
        {Exif::kMetaDataLensMakeKey, "Nikon", "Nikon"},
        {Exif::kMetaDataLensModelKey, "AF-S Nikkor 14-24mm f/2.8G", "AF-S Nikkor 14-24mm f/2.8G"},
        {Exif::kMetaDataOrientationKey, 6, 6},
        {Exif::kMetaDataOrientationKey, 0, 1}, // "none" is the standard top-left
        {Exif::kMetaDataOrientationKey, 9, 1},
        {Exif::kMetaDataExifFocalPlaneResolutionUnitKey, 3, 3},
        {Exif::kMetaDataExifFocalLengthIn35mmFilmKey, 21, 21},
        {Exif::kMetaDataFocalLengthKey, 24.5, 24.5},
        {Exif::kMetaDataFocalLengthKey, 14, 14.0},
        {Exif::kMetaDataApertureKey, 2.8, 2.8},
        {Exif::kMetaDataExifFocalPlaneXResolutionKey, 1600.0, 1600.0},
        {Exif::kMetaDataExifFocalPlaneYResolutionKey, 1234.567, 1234.567},
        {Exif::kMetaDataOrvoLensInfoKey, lensInfo(14, 24, 2.8, 2.8), lensInfo(14, 24, 2.8, 2.8)},
    };
    for (const Case& c : cases) {
        ExifHolder exif(new Exif);
        // Each key starts absent in a new Exif and is absent again after RemoveValue.
        EXPECT_FALSE(exif->GetValue(c.key).IsValid()) << c.key;
        ASSERT_TRUE(exif->SetValue(c.key, c.written)) << c.key;
        const Value read = exif->GetValue(c.key);
        // Reals are compared within 1e-9, other kinds exactly, with the read value's text in the
        // failure message.
        if (c.read.GetType() == Value::kTypeReal)
            EXPECT_NEAR(read.AsDouble(), c.read.AsDouble(), 1e-9) << c.key;
        else
            EXPECT_EQ(read, c.read) << c.key << " " << read.StringRepr();
        EXPECT_TRUE(exif->RemoveValue(c.key)) << c.key;
        EXPECT_FALSE(exif->GetValue(c.key).IsValid()) << c.key;
    }
}

// Refused: an unknown key, text or a negative number for the focal length, a number for the maker,
// orientations -1 and 70000, a lens-info array of three values, and one with a negative entry. A
// refused SetValue leaves the Exif empty. RemoveValue fails for an unknown key and for a key never
// set.
TEST(ExifValues, RefusesUnknownKeysAndWrongKinds)
{
    struct Case {
        const char* key;
        Value value;
    };
    ValueArray threeValues;
    for (double value : {14.0, 24.0, 2.8})
        threeValues.Append(value);
    const Case cases[] = {
        {"NoSuchKey", "x"},
        {Exif::kMetaDataFocalLengthKey, "24mm"},
        {Exif::kMetaDataFocalLengthKey, -5.0},
        {Exif::kMetaDataMakerKey, 5},
        {Exif::kMetaDataOrientationKey, -1},
        {Exif::kMetaDataOrientationKey, 70000},
        {Exif::kMetaDataOrvoLensInfoKey, threeValues},
        {Exif::kMetaDataOrvoLensInfoKey, lensInfo(14, 24, -2.8, 2.8)},
    };
    for (const Case& c : cases) {
        ExifHolder exif(new Exif);
        EXPECT_FALSE(exif->SetValue(c.key, c.value)) << c.key << " " << c.value.StringRepr();
        EXPECT_TRUE(exif->IsEmpty()) << c.key;
    }
    ExifHolder exif(new Exif);
    EXPECT_FALSE(exif->RemoveValue("NoSuchKey"));
    EXPECT_FALSE(exif->RemoveValue(Exif::kMetaDataMakerKey));
}

// The copy starts with its own retain count of 1, and a change to it leaves the original as it
// was.
TEST(ExifValues, CopiesAreIndependent)
{
    ExifHolder original(new Exif);
    original->SetValue(Exif::kMetaDataMakerKey, "Canon");
    ExifHolder copy(new Exif(*original));
    EXPECT_EQ(copy->RetainCount(), 1);
    copy->SetValue(Exif::kMetaDataMakerKey, "Nikon");
    EXPECT_EQ(original->GetValue(Exif::kMetaDataMakerKey).AsString(), "Canon");
    EXPECT_EQ(copy->GetValue(Exif::kMetaDataMakerKey).AsString(), "Nikon");
}

// Raw tags use the key "<directory>:<tag>" with the tag in decimal. 258 is the bits per sample,
// one entry per sample, and 256 is the width. The recipe gives three samples of 16 bits and a
// width of 48.
TEST(ExifValues, RawTagsReadAsArrays)
{
    TemporaryFolder folder;
    TiffRecipe recipe;
    recipe.bits = 16;
    writeTestTiff(folder.file("raw.tif"), recipe);
    ImageHolder image(LoadInfoImage(folder.file("raw.tif"), kFileFormatUnknown, options(false, false), nullptr));
    ASSERT_TRUE(image);
    const Exif* exif = image->GetExif();
    const ValueArray bits = exif->GetValue("0:258").AsValueArray();
    ASSERT_EQ(bits.Count(), 3);
    EXPECT_EQ(bits[2].AsInt(), 16);
    EXPECT_EQ(exif->GetValue("0:256").AsValueArray()[0].AsInt(), 48);
    // Invalid: a tag the file lacks, directories 1 and 2 of a one-picture file, a non-numeric
    // directory, an empty part, trailing text, and a negative tag.
    for (const char* key : {"0:65000", "1:258", "2:258", "x:258", "0:", ":258", "0:258x", "0:-1"})
        EXPECT_FALSE(exif->GetValue(key).IsValid()) << key;
}

// A failed Load, whether of a missing file (kStatusFileNotFound) or of bytes that are no picture,
// keeps the values already held. A successful Load replaces all of them, so "Kept" is gone after
// reading a file with no maker.
TEST(ExifValues, LoadReplacesOrKeepsTheMetadata)
{
    TemporaryFolder folder;
    writeTestJpeg(folder.file("plain.jpg"), 16, 16, 3, 90, false);
    ExifHolder exif(new Exif);
    exif->SetValue(Exif::kMetaDataMakerKey, "Kept");
    StatusTemplate status;
    EXPECT_FALSE(exif->Load(folder.file("missing.jpg"), kFileFormatUnknown, options(true, true), &status));
    EXPECT_EQ(status.GetCode(), kStatusFileNotFound);
    EXPECT_EQ(exif->GetValue(Exif::kMetaDataMakerKey).AsString(), "Kept");
    writeBytes(folder.file("junk.jpg"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
    EXPECT_FALSE(exif->Load(folder.file("junk.jpg"), kFileFormatUnknown, options(true, true), &status));
    EXPECT_EQ(exif->GetValue(Exif::kMetaDataMakerKey).AsString(), "Kept");
    EXPECT_TRUE(exif->Load(folder.file("plain.jpg"), kFileFormatUnknown, options(true, true), &status));
    EXPECT_FALSE(exif->GetValue(Exif::kMetaDataMakerKey).IsValid());
}

class ExifFromFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!hasMetadataTool())
            GTEST_SKIP() << "exiftool (libimage-exiftool-perl) is not installed";
    }
    TemporaryFolder folder;
};

// Every tag is written only as XMP, and each is read back through the ordinary EXIF keys.
// "Orientation#=8" writes the number 8, not its text.
TEST_F(ExifFromFiles, XmpAnswersWhenTheExifTagIsMissing)
{
    const std::string path = folder.file("xmp-only.jpg");
    writeTestJpeg(path, 16, 16, 3, 90, false);
    ASSERT_TRUE(writeTags(path, {"-XMP-tiff:Make=Fujifilm", "-XMP-tiff:Model=X-T3", "-XMP-exif:FocalLength=23",
                                 "-XMP-exif:DateTimeOriginal=2019:05:06 07:08:09", "-XMP-tiff:Orientation#=8",
                                 "-XMP-aux:LensInfo=16 55 2.8 2.8", "-XMP-exifEX:LensModel=XF16-55mmF2.8 R LM WR"}));
    ExifHolder exif(new Exif);
    ASSERT_TRUE(exif->Load(path, kFileFormatUnknown, options(true, false), nullptr));
    EXPECT_EQ(exif->GetValue(Exif::kMetaDataMakerKey).AsString(), "Fujifilm");
    EXPECT_EQ(exif->GetValue(Exif::kMetaDataModelKey).AsString(), "X-T3");
    EXPECT_DOUBLE_EQ(exif->GetValue(Exif::kMetaDataFocalLengthKey).AsDouble(), 23.0);
    EXPECT_EQ(exif->GetValue(Exif::kMetaDataDateTimeOriginalKey).AsString(), "2019:05:06 07:08:09");
    EXPECT_EQ(exif->GetValue(Exif::kMetaDataOrientationKey).AsInt(), 8);
    EXPECT_EQ(exif->GetValue(Exif::kMetaDataLensModelKey).AsString(), "XF16-55mmF2.8 R LM WR");
    EXPECT_EQ(exif->GetValue(Exif::kMetaDataOrvoLensInfoKey), Value(lensInfo(16, 55, 2.8, 2.8)));
    // Writing the EXIF tag keeps the XMP copy in step.
    ASSERT_TRUE(exif->SetValue(Exif::kMetaDataOrientationKey, 1));
    // The XMP copy does not bring back the old 8. After removal neither copy answers.
    EXPECT_EQ(exif->GetValue(Exif::kMetaDataOrientationKey).AsInt(), 1);
    ASSERT_TRUE(exif->RemoveValue(Exif::kMetaDataOrientationKey));
    EXPECT_FALSE(exif->GetValue(Exif::kMetaDataOrientationKey).IsValid());
}

// photo.xmp, exported from another picture, is the sidecar of photo.jpg. Only the load that asks
// for it sees the sidecar's model. When that metadata is saved, the sidecar's title replaces the
// embedded one and the embedded make stays.
TEST_F(ExifFromFiles, SidecarPropertiesWinWhenAsked)
{
    const std::string path = folder.file("photo.jpg");
    writeTestJpeg(path, 16, 16, 3, 90, false);
    ASSERT_TRUE(writeTags(path, {"-Make=Canon", "-XMP-dc:Title=Embedded"}));
    writeTestJpeg(folder.file("photo-source.jpg"), 8, 8, 3, 90, false);
    ASSERT_TRUE(writeTags(folder.file("photo-source.jpg"), {"-XMP-dc:Title=From sidecar", "-XMP-tiff:Model=R5"}));
    ASSERT_EQ(runProgram({"exiftool", "-q", "-o", folder.file("photo.xmp"), folder.file("photo-source.jpg")}).exitCode,
              0);

    ImageHolder withSidecar(LoadInfoImage(path, kFileFormatUnknown, options(true, true), nullptr));
    ImageHolder without(LoadInfoImage(path, kFileFormatUnknown, options(true, false), nullptr));
    ASSERT_TRUE(withSidecar);
    ASSERT_TRUE(without);
    EXPECT_EQ(withSidecar->GetExif()->GetValue(Exif::kMetaDataModelKey).AsString(), "R5");
    EXPECT_FALSE(without->GetExif()->GetValue(Exif::kMetaDataModelKey).IsValid());

    const std::string saved = folder.file("saved.jpg");
    PixelData* block = makePatternPixels(16, 16, 3, 8);
    ImageHolder image(CreateImageFromPixelData(block));
    PixelData::Destroy(block);
    image->SetExif(withSidecar->GetExif());
    ASSERT_TRUE(image->Save(saved, kFileFormatJPEG, Dictionary(), nullptr));
    auto tags = readTags(saved);
    EXPECT_EQ(tags["XMP-dc:Title"], "From sidecar");
    EXPECT_EQ(tags["IFD0:Make"], "Canon");
}

// Uses a camera picture installed with the system's test files, and skips when it is missing. The
// saved copy keeps the make either way, but carries the maker-note tags only when the load asked
// for them.
TEST_F(ExifFromFiles, MakerNoteTravelsOnlyWhenAsked)
{
    const std::string camera = "/usr/libexec/installed-tests/gdk-pixbuf/bug725582-testrotate.jpg";
    if (!fileExists(camera))
        GTEST_SKIP() << "no camera picture with a maker note (gdk-pixbuf-tests)";
    for (bool makerNote : {true, false}) {
        ImageHolder opened(LoadFullImage(camera, kFileFormatUnknown, options(makerNote, false), nullptr));
        ASSERT_TRUE(opened);
        const std::string saved = folder.file("saved.jpg");
        ASSERT_TRUE(opened->Save(saved, kFileFormatJPEG, Dictionary(), nullptr));
        auto tags = readTags(saved);
        EXPECT_EQ(tags["IFD0:Make"], "Panasonic");
        EXPECT_EQ(tags.count("Panasonic:MakerNoteVersion"), makerNote ? 1u : 0u);
    }
}
