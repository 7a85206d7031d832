// The framework's calibration classes as the program calls them: the list,
// the module database and module files, on the generated data.

#include "support/CameraTags.h"

#include "Orvo/CAFList.h"
#include "Orvo/CalibrationModule.h"
#include "Orvo/CalibrationModuleDatabase.h"
#include "Orvo/Exif.h"
#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"
#include "Orvo/PixelData.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;
using namespace Orvo;

namespace {

// CAF_GENERATED_DIR is pasted in as a string literal at build time; the list database and the
// module files all live in that folder.
const std::string kGeneratedDir = CAF_GENERATED_DIR;
const std::string kList = kGeneratedDir + "/CAFList100.db";

// All tests share one scratch folder. create_directories leaves an existing folder alone, so files
// from earlier tests and earlier runs stay there until a test overwrites them.
fs::path sandbox()
{
    const char* dir = std::getenv("TMPDIR");
    const fs::path path = fs::path(dir ? dir : "/tmp") / "calibrationFramework";
    fs::create_directories(path);
    return path;
}

// If the file cannot be opened, the iterator starts at end-of-stream and the result is an empty
// vector.
std::vector<char> readAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), {});
}

// Uses trunc so that a shorter byte list, such as the cut database, does not leave old bytes
// behind.
void writeAll(const fs::path& path, const std::vector<char>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same accessor reads both CAFList and database dictionaries; keys are plain strings or the
// kModule constants.
std::string text(const Dictionary& info, const char* key)
{
    return info.GetValueForKey(key).AsString();
}

// An empty lens string and a focal length of 0 leave those tags out of the Exif.
struct PictureMetadata
{
    const char* make;
    const char* model;
    const char* lens;
    double focalLength; // 0: not written
};

// Returns a newly allocated Exif that the caller must Release. A failed SetValue is only recorded
// as a test failure, and the object is still returned.
Exif* exifOf(const PictureMetadata& picture)
{
    Exif* exif = new Exif;
    EXPECT_TRUE(exif->SetValue(Exif::kMetaDataMakerKey, Value(picture.make)));
    EXPECT_TRUE(exif->SetValue(Exif::kMetaDataModelKey, Value(picture.model)));
    // Checks the first character, so an empty lens string writes no lens tag.
    if (*picture.lens) {
        EXPECT_TRUE(exif->SetValue(Exif::kMetaDataLensModelKey, Value(picture.lens)));
    }
    if (picture.focalLength > 0.0) {
        EXPECT_TRUE(exif->SetValue(Exif::kMetaDataFocalLengthKey, Value(picture.focalLength)));
    }
    return exif;
}

} // namespace

TEST(CAFList, LoadsTheGeneratedListAndAnswersForItsModules)
{
    // Before LoadDB the version is the empty string.
    CAFList list("");
    EXPECT_EQ(list.GetVersion(), "");
    ASSERT_TRUE(list.LoadDB(kList));
    EXPECT_TRUE(list.IsLoaded());
    EXPECT_EQ(list.GetVersion(), "10.0.0.1");

    const Dictionary info = list.GetModuleInfo("C15515a_000");
    EXPECT_EQ(text(info, "cid"), "C15515a_000");
    EXPECT_EQ(text(info, "name"), "Canon EF 14mm f/2.8L II USM");
    // A lowercase c, an uppercase A and a short version still find C15515a_000. Lookups accept the
    // loose form, just as NormalizeCAFId turns c1576A_1 into C1576a_001 further down.
    EXPECT_EQ(text(list.GetModuleInfo("c15515A_0"), "cid"), "C15515a_000");
    // An id that parses but is not listed and an id that does not parse both give an empty
    // dictionary rather than an error.
    EXPECT_TRUE(list.GetModuleInfo("C999a_000").IsEmpty());
    EXPECT_TRUE(list.GetModuleInfo("garbage").IsEmpty());
    EXPECT_FALSE(list.IsProfileOutOfDate("C15515a_000"));

    // The vector is seeded with a stale entry to show that GetMatchingModules clears its output
    // even when it fails on a null Exif.
    std::vector<std::string> ids = {"stale"};
    EXPECT_FALSE(list.GetMatchingModules(nullptr, &ids));
    EXPECT_TRUE(ids.empty());

    // Unloading resets the version and empties every lookup, as before LoadDB.
    list.UnloadDB();
    EXPECT_FALSE(list.IsLoaded());
    EXPECT_EQ(list.GetVersion(), "");
    EXPECT_TRUE(list.GetModuleInfo("C15515a_000").IsEmpty());
}

// The program's road: matching ids, the module file id of each, and the
// names shown for it.
TEST(CAFList, MatchesPicturesOfRealCamerasAndLenses)
{
    CAFList list("");
    ASSERT_TRUE(list.LoadDB(kList));
    // The list and the database are opened on the same file: the list answers with module ids and
    // the database gives the names shown for them.
    CalibrationModuleDatabase database;
    ASSERT_TRUE(database.Load(kList));

    struct Case
    {
        PictureMetadata picture;
        const char* firstModule; // "": nothing matches
        const char* bodyName;
    };
    // The last two cases still return true with no ids, so an unknown lens or an unknown maker is
    // an empty answer. Only missing metadata makes matching fail, as the case without a focal
    // length below shows.
    const Case cases[] = {
        {{"Canon", "Canon EOS 5D Mark III", "EF14mm f/2.8L II USM", 14.0}, "C15515a_000", "EOS 5D Mark III"},
        {{"Canon", "Canon EOS 5D Mark II", "EF15mm f/2.8 Fisheye", 15.0}, "C1576a_000", "EOS 5D Mark II"},
        {{"Canon", "Canon EOS 5D Mark III", "EF99mm f/9 Imaginary", 99.0}, "", ""},
        {{"Acme", "Acme Box 1", "EF14mm f/2.8L II USM", 14.0}, "", ""},
    };
    for (const Case& c : cases) {
        Exif* exif = exifOf(c.picture);
        std::vector<std::string> ids;
        EXPECT_TRUE(list.GetMatchingModules(exif, &ids)) << c.picture.lens;
        // ids holds std::string copies, so it stays valid after the Exif is released.
        exif->Release();
        if (!*c.firstModule) {
            EXPECT_TRUE(ids.empty()) << c.picture.lens;
            continue;
        }
        ASSERT_FALSE(ids.empty()) << c.picture.lens;
        EXPECT_EQ(text(list.GetModuleInfo(ids.front()), "cid"), c.firstModule);
        // The matched id is normalised before the database lookup.
        const Dictionary names = database.GetModuleInfo(CAFList::NormalizeCAFId(ids.front()));
        EXPECT_EQ(text(names, kModuleBodyBrand), "Canon");
        EXPECT_EQ(text(names, kModuleBodyName), c.bodyName);
    }

    // Without a focal length the metadata lack what matching needs.
    Exif* noFocal = exifOf({"Canon", "Canon EOS 5D Mark III", "EF14mm f/2.8L II USM", 0.0});
    // The stale seed shows that the output is cleared on this failure too.
    std::vector<std::string> ids = {"stale"};
    EXPECT_FALSE(list.GetMatchingModules(noFocal, &ids));
    EXPECT_TRUE(ids.empty());
    noFocal->Release();
}

// The lens as each source of a picture file names it: the standard tag, XMP,
// and the maker notes of several makers, some by a number the metadata
// library turns into a name. Each picture is a small JPEG given its tags by
// the metadata library, as a camera or an editor writes them.
TEST(CAFList, FindsTheLensInEverySourceOfAPictureFile)
{
    CAFList list("");
    ASSERT_TRUE(list.LoadDB(kList));
    using Calibration::CameraTag;
    struct Case
    {
        const char* source;
        const char* make;
        const char* model;
        double focalLength;
        CameraTag lens;
        const char* module; // "": nothing matches
    };
    // Each case writes the body tags plus one lens tag with the given key, type and value. The
    // numeric maker-note values are left for the metadata library to turn into names, and the case
    // with 214 expects no match at all.
    const Case cases[] = {
        {"standard tag", "Canon", "Canon EOS 550D", 18,
         {"Exif.Photo.LensModel", "text", "EF-S18-55mm f/3.5-5.6 IS"}, "C74716a_000"},
        {"standard tag", "OLYMPUS IMAGING CORP.", "E-M5", 12,
         {"Exif.Photo.LensModel", "text", "OLYMPUS M.12-50mm F3.5-6.3"}, "C57062a_000"},
        {"XMP", "Panasonic", "DMC-GF1", 14, {"Xmp.aux.Lens", "text", "LUMIX G VARIO 14-45/F3.5-5.6"}, "C31647a_000"},
        {"Canon maker note", "Canon", "Canon EOS 550D", 18, {"Exif.CanonCs.LensType", "short", "52"}, "C12686a_000"},
        {"Canon maker note, a version the list lacks", "Canon", "Canon EOS 550D", 18,
         {"Exif.CanonCs.LensType", "short", "214"}, ""},
        {"Panasonic maker note", "Panasonic", "DMC-GF1", 20,
         {"Exif.Panasonic.LensType", "text", "LUMIX G 20/F1.7 ASPH."}, "C55968a_000"},
        {"Pentax maker note", "PENTAX Corporation", "PENTAX K-5", 18, {"Exif.Pentax.LensType", "byte", "3 252"},
         "C98375a_000"},
        // The number stands for two lenses; the library names both.
        {"Sony maker note", "SONY", "SLT-A55V", 18, {"Exif.Sony1.LensID", "long", "55"}, "C84108a_000"},
    };
    // One blank 48 by 32 RGB image is the base picture for every case. Only the image is used
    // after this, since the pixel data is destroyed straight away.
    PixelData* pixels = PixelData::Create(kSampleTypeUInt8, kSampleLayoutRGBInterleaved, 48, 32);
    Image* blank = CreateImageFromPixelData(pixels);
    PixelData::Destroy(pixels);
    Dictionary options;
    // Loading is asked for both EXIF and maker notes; the maker-note cases rely on the second
    // option.
    options.SetValueForKey(kImageLoadOptionEXIFData, Value(true));
    options.SetValueForKey(kImageLoadOptionEXIFMakerNote, Value(true));
    int index = 0;
    for (const Case& c : cases) {
        // Each case saves its own numbered file and then adds its tags, so tags from an earlier
        // case cannot carry over.
        const std::string path = (sandbox() / ("lens" + std::to_string(index++) + ".jpg")).string();
        ASSERT_TRUE(blank->Save(path, kFileFormatJPEG, Dictionary(), nullptr)) << path;
        std::vector<CameraTag> tags = Calibration::bodyTags(c.make, c.model, c.focalLength);
        tags.push_back(c.lens);
        std::string error;
        ASSERT_TRUE(Calibration::writeCameraTags(path, tags, error)) << c.source << ": " << error;

        Exif* exif = new Exif;
        ASSERT_TRUE(exif->Load(path, kFileFormatUnknown, options, nullptr)) << c.source;
        std::vector<std::string> ids;
        EXPECT_TRUE(list.GetMatchingModules(exif, &ids)) << c.source;
        exif->Release();
        std::vector<std::string> cids;
        for (const std::string& id : ids)
            cids.push_back(text(list.GetModuleInfo(id), "cid"));
        // The lists are compared exactly, so an extra match fails as surely as a missing one.
        EXPECT_EQ(cids, *c.module ? std::vector<std::string>{c.module} : std::vector<std::string>()) << c.source;
    }
    blank->Release();
}

TEST(CAFList, RefusesADamagedListFile)
{
    const fs::path damaged = sandbox() / "damaged.db";
    std::vector<char> bytes = readAll(kList);
    // Keeps the first third of the database file, which LoadDB must refuse while leaving the list
    // unloaded with no version.
    bytes.resize(bytes.size() / 3);
    writeAll(damaged, bytes);

    CAFList list("downloaded");
    EXPECT_FALSE(list.LoadDB(damaged.string()));
    EXPECT_FALSE(list.IsLoaded());
    EXPECT_EQ(list.GetVersion(), "");
}

TEST(CAFList, KnowsWhenAnInstalledModuleIsOutOfDate)
{
    const fs::path path = sandbox() / "revisions.db";
    // Any file from a previous run is removed first, so the CREATE TABLE statements run on an
    // empty database.
    fs::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE Metadata (id INTEGER PRIMARY KEY, key TEXT, value TEXT);"
                 "CREATE TABLE Maker (id INTEGER PRIMARY KEY, name TEXT);"
                 "CREATE TABLE Body (id INTEGER PRIMARY KEY, maker INTEGER, model TEXT, identifier TEXT);"
                 "CREATE TABLE Module (id INTEGER PRIMARY KEY, cid TEXT, body INTEGER, name TEXT, fmin REAL,"
                 " fmax REAL, amin REAL, amax REAL, lens_id INTEGER, lens_name TEXT, bridge INTEGER,"
                 " raw_only INTEGER, rgb_only INTEGER);"
                 "INSERT INTO Metadata VALUES (1, 'Version', '10.0.0.2');"
                 "INSERT INTO Module (cid) VALUES ('C1576a_001'), ('C1576a_000'), ('C20a_000');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);

    CAFList list("");
    ASSERT_TRUE(list.LoadDB(path.string()));
    // C1576a_000 is out of date because the list also holds C1576a_001, with the same number and
    // letter and a higher version. C1576a_001 itself, a different letter (C1576b_000), an id
    // listed only at 000 (C20a_000), an unlisted number (C21a_000) and the empty id are all not
    // out of date.
    EXPECT_TRUE(list.IsProfileOutOfDate("C1576a_000"));
    EXPECT_FALSE(list.IsProfileOutOfDate("C1576a_001"));
    EXPECT_FALSE(list.IsProfileOutOfDate("C1576b_000"));
    EXPECT_FALSE(list.IsProfileOutOfDate("C20a_000"));
    EXPECT_FALSE(list.IsProfileOutOfDate("C21a_000"));
    EXPECT_FALSE(list.IsProfileOutOfDate(""));
}

TEST(CAFList, ParsesAndNormalisesModuleIds)
{
    // The outputs are seeded with non-zero values to show that parsing overwrites every one of
    // them, on success and on failure.
    unsigned number = 99;
    unsigned version = 99;
    char textPart[100] = "x";
    ASSERT_TRUE(CAFList::ParseCAFId("C1576a_001", &number, textPart, sizeof textPart, &version));
    EXPECT_EQ(number, 1576u);
    EXPECT_STREQ(textPart, "a");
    EXPECT_EQ(version, 1u);

    // Without the underscore and version, parsing fails and resets the number and version to 0 and
    // the text part to empty.
    EXPECT_FALSE(CAFList::ParseCAFId("C1576a", &number, textPart, sizeof textPart, &version));
    EXPECT_EQ(number, 0u);
    EXPECT_STREQ(textPart, "");
    EXPECT_EQ(version, 0u);

    // A two-byte buffer cannot hold ab plus its terminator, so parsing fails and leaves an empty
    // string. Null outputs with size 0 are allowed when only validity is wanted.
    char tiny[2];
    EXPECT_FALSE(CAFList::ParseCAFId("C1576ab_001", &number, tiny, sizeof tiny, &version));
    EXPECT_STREQ(tiny, "");
    EXPECT_TRUE(CAFList::ParseCAFId("C1576_001", nullptr, nullptr, 0, nullptr));

    EXPECT_EQ(CAFList::NormalizeCAFId("c1576A_1"), "C1576a_001");
    // An id without the leading C normalises to the empty string.
    EXPECT_EQ(CAFList::NormalizeCAFId("1576a_001"), "");
}

TEST(CalibrationModuleDatabase, NamesBodyAndLensOfAModule)
{
    CalibrationModuleDatabase database;
    // Before Load, a lookup gives an empty dictionary rather than an error.
    EXPECT_TRUE(database.GetModuleInfo("C15515a_000").IsEmpty());
    ASSERT_TRUE(database.Load(kList));

    const Dictionary info = database.GetModuleInfo("C1576a_000");
    EXPECT_EQ(text(info, kModuleLensName), "Canon EF 15mm f/2.8 Fisheye");
    EXPECT_EQ(text(info, kModuleBodyBrand), "Canon");
    EXPECT_FALSE(text(info, kModuleBodyName).empty());
    EXPECT_NE(text(info, kModuleDescription).find("Canon EF 15mm f/2.8 Fisheye"), std::string::npos);
    EXPECT_TRUE(database.GetModuleInfo("C999a_000").IsEmpty());

    CalibrationModuleDatabase broken;
    EXPECT_FALSE(broken.Load((sandbox() / "missing.db").string()));
}

TEST(CalibrationModule, LoadsAGeneratedModuleOnce)
{
    // The constructor only takes the path, so the module id stays empty until Load succeeds. The
    // object is ref-counted and freed with Release, not delete.
    CalibrationModule* module = new CalibrationModule(kGeneratedDir + "/C15515a_000.caf");
    EXPECT_EQ(module->GetModuleID(), "");
    StatusTemplate status;
    ASSERT_TRUE(module->Load(&status)) << status.GetMessage();
    EXPECT_FALSE(status.IsError());
    EXPECT_TRUE(module->IsLoaded());
    EXPECT_EQ(module->GetModuleID(), "C15515a_000");
    EXPECT_EQ(module->GetCropFactor(), 1.0);
    ASSERT_NE(module->GetData(), nullptr);
    const CalibrationModuleData* data = module->GetData();
    // A second Load succeeds and keeps the same data pointer, so the file is not parsed a second
    // time.
    EXPECT_TRUE(module->Load(&status));
    EXPECT_EQ(module->GetData(), data);
    module->Release();
}

// Damaged, truncated, foreign and unknown files are refused with a status.
TEST(CalibrationModule, RefusesFilesItCannotTrust)
{
    const std::vector<char> good = readAll(kGeneratedDir + "/C1576a_000.caf");
    // The file must be larger than 64 bytes, so that the byte nine from the end and the
    // half-length cut lie well inside it.
    ASSERT_GT(good.size(), 64u);
    struct Case
    {
        const char* what;
        std::string name;
        std::vector<char> bytes;
        int code;
    };
    std::vector<char> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    std::vector<char> flipped = good;
    flipped[good.size() - 9] ^= 0x40;
    std::vector<char> newer = good;
    // Byte 4 is the version, as in the CafModuleFile tests.
    newer[4] = 7;
    // The statuses here are the framework's codes. Truncated, damaged and empty files give
    // kStatusCorruptData, an unknown version or a foreign file gives kStatusUnsupportedFormat, and
    // a good file under another module's file name gives kStatusInvalidArgument.
    const std::vector<Case> cases = {
        {"truncated", "C1576a_000.caf", truncated, kStatusCorruptData},
        {"damaged", "C1576a_000.caf", flipped, kStatusCorruptData},
        {"unknown version", "C1576a_000.caf", newer, kStatusUnsupportedFormat},
        {"not a module", "C1576a_000.caf", std::vector<char>{'<', 'h', 't', 'm', 'l', '>'}, kStatusUnsupportedFormat},
        {"empty", "C1576a_000.caf", {}, kStatusCorruptData},
        {"another module's file", "C15515a_000.caf", good, kStatusInvalidArgument},
    };
    for (const Case& c : cases) {
        // Several cases use the same file name, so each case gets its own folder, named after the
        // case, to keep the files apart.
        const fs::path folder = sandbox() / c.what;
        fs::create_directories(folder);
        writeAll(folder / c.name, c.bytes);
        CalibrationModule* module = new CalibrationModule((folder / c.name).string());
        StatusTemplate status;
        EXPECT_FALSE(module->Load(&status)) << c.what;
        EXPECT_EQ(status.GetCode(), c.code) << c.what;
        EXPECT_FALSE(status.GetMessage().empty()) << c.what;
        EXPECT_FALSE(module->IsLoaded()) << c.what;
        EXPECT_EQ(module->GetModuleID(), "") << c.what;
        EXPECT_EQ(module->GetData(), nullptr) << c.what;
        module->Release();
    }

    // This file is never written, so Load reports kStatusFileNotFound. It also fails with a null
    // status pointer.
    CalibrationModule* missing = new CalibrationModule((sandbox() / "C1a_000.caf").string());
    StatusTemplate status;
    EXPECT_FALSE(missing->Load(&status));
    EXPECT_EQ(status.GetCode(), kStatusFileNotFound);
    EXPECT_FALSE(missing->Load(nullptr));
    missing->Release();
}
