// Reading and matching against the calibration list: the generated list for
// real cameras and lenses, small hand-made lists for damaged files.

#include "ListDatabase.h"
#include "ModuleId.h"
#include "ModuleMatcher.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Orvo::Calibration;

namespace {

// Built at build time and opened before every GeneratedList test.
const std::string kGeneratedList = CAF_GENERATED_DIR "/CAFList100.db";

// Uses TMPDIR if it is set, otherwise /tmp. The names are fixed, so each run reuses and overwrites
// the same files.
std::string tempPath(const std::string& name)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

// A list database made from SQL, for the shapes the generated list never has.
std::string makeList(const std::string& name, const std::string& sql)
{
    const std::string path = tempPath(name);
    // Removing any earlier file first keeps the script from running against tables left by a
    // previous run, where CREATE TABLE would fail.
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    char* error = nullptr;
    // The whole script runs in one sqlite3_exec. On error it stops at the failing statement and
    // error holds the message that the expectation reports.
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(error, nullptr) << error;
    // sqlite3_free does nothing on a null pointer, so it runs unconditionally.
    sqlite3_free(error);
    sqlite3_close(db);
    return path;
}

// The tables and column order that the generated list is checked for. Tests append INSERTs, or
// leave parts out, to build damaged variants.
const std::string kSchema =
    "CREATE TABLE Metadata (id INTEGER PRIMARY KEY, key TEXT, value TEXT);"
    "CREATE TABLE Maker (id INTEGER PRIMARY KEY, name TEXT);"
    "CREATE TABLE Body (id INTEGER PRIMARY KEY, maker INTEGER, model TEXT, identifier TEXT);"
    "CREATE TABLE Module (id INTEGER PRIMARY KEY, cid TEXT, body INTEGER, name TEXT, fmin REAL, fmax REAL,"
    " amin REAL, amax REAL, lens_id INTEGER, lens_name TEXT, bridge INTEGER, raw_only INTEGER, rgb_only INTEGER);";

// An empty lens string leaves lensNames empty rather than holding one empty name, which the
// no-lens cases rely on.
PictureLens canonPicture(const std::string& model, const std::string& lens, double focal)
{
    PictureLens picture;
    picture.make = "Canon";
    picture.model = model;
    if (!lens.empty())
        picture.lensNames = {lens};
    picture.focalLength = focal;
    return picture;
}

// Matched ids have the form cid@rest. Each must parse and carry a non-negative body row, and only
// the part before '@' is kept; without '@', find returns npos and the whole id stays.
std::vector<std::string> cidsOf(const std::vector<std::string>& ids)
{
    std::vector<std::string> cids;
    for (const std::string& id : ids) {
        ModuleIdParts parts;
        EXPECT_TRUE(parseModuleId(id, parts)) << id;
        EXPECT_GE(parts.bodyRow, 0) << id;
        cids.push_back(id.substr(0, id.find('@')));
    }
    return cids;
}

// Opens the generated list before each test; the assertion in SetUp skips the test body if opening
// fails.
class GeneratedList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(list.open(kGeneratedList, error)) << error;
    }
    ListDatabase list;
};

} // namespace

TEST_F(GeneratedList, HasItsVersion)
{
    // The version read from Metadata, matching what the client-side check expects.
    EXPECT_EQ(list.version(), "10.0.0.1");
}

TEST_F(GeneratedList, MatchesRealBodiesAndLenses)
{
    // The first result is taken as the best match. The lens text has no blank between letters and
    // focal length, unlike the list name.
    const std::vector<std::string> wide = cidsOf(matchModules(list, canonPicture("Canon EOS 5D Mark III",
                                                                                 "EF14mm f/2.8L II USM", 14.0)));
    ASSERT_FALSE(wide.empty());
    EXPECT_EQ(wide.front(), "C15515a_000");

    const std::vector<std::string> fisheye =
        cidsOf(matchModules(list, canonPicture("Canon EOS 5D Mark II", "EF15mm f/2.8 Fisheye", 15.0)));
    ASSERT_FALSE(fisheye.empty());
    EXPECT_EQ(fisheye.front(), "C1576a_000");

    // A fixed-lens camera needs no lens name, and a phone is matched by its body alone, whatever
    // it writes as its lens.
    EXPECT_FALSE(matchModules(list, canonPicture("Canon PowerShot G12", "", 10.0)).empty());
    PictureLens phone;
    phone.make = "Apple";
    phone.model = "iPhone XS";
    phone.focalLength = 4.25;
    phone.lensNames = {"iPhone XS back dual camera 4.25mm f/1.8"};
    // Exactly one id is expected, so the phone's lens text adds no other module.
    EXPECT_EQ(cidsOf(matchModules(list, phone)), std::vector<std::string>{"C71675a_000"});

    // Without a lens name, the lens information finds the lenses of that range.
    PictureLens nikon;
    nikon.make = "NIKON CORPORATION";
    nikon.model = "NIKON D800";
    nikon.focalLength = 35.0;
    nikon.hasLensInfo = true;
    const double lensInfo[4] = {24.0, 70.0, 2.8, 2.8};
    std::copy(lensInfo, lensInfo + 4, nikon.lensInfo);
    const std::vector<std::string> zooms = matchModules(list, nikon);
    ASSERT_FALSE(zooms.empty());
    // Each id's row is looked up by its cid with -1 as the body argument. Every name must contain
    // "24-70", so no other range slips in.
    for (const std::string& id : zooms) {
        ListModuleRow row;
        ASSERT_TRUE(list.moduleRow(id.substr(0, id.find('@')), -1, row));
        EXPECT_NE(row.name.find("24-70"), std::string::npos) << row.name;
    }
}

// Lens texts as cameras write them (the standard tag, which XMP copies) and
// as the metadata library prints maker notes, against the generated list:
// each finds exactly its lens's modules, and a text of another generation or
// another lens line finds none of them.
TEST_F(GeneratedList, IdentifiesLensesFromTheirTextsOfEveryMaker)
{
    struct Case
    {
        const char* make;
        const char* model;
        double focal;
        const char* lensText;
        std::vector<std::string> cids; // exactly these, in any order; none when empty
    };
    // An empty cid list expects no match at all, for texts of a generation or line that the list
    // lacks.
    const Case cases[] = {
        // Canon: the standard tag and the maker note's lens number as printed.
        {"Canon", "Canon EOS 550D", 18, "EF-S18-55mm f/3.5-5.6 IS", {"C74716a_000"}},
        {"Canon", "Canon EOS 550D", 18, "EF-S18-55mm f/3.5-5.6 IS STM", {"C21298a_000"}},
        {"Canon", "Canon EOS 550D", 18, "Canon EF-S 18-55mm f/3.5-5.6 IS II", {"C12686a_000"}},
        {"Canon", "Canon EOS 550D", 18, "EF-S18-55mm f/3.5-5.6 III", {"C45745a_000"}},
        {"Canon", "Canon EOS 550D", 18, "EF-S18-55mm f/3.5-5.6 IS III", {}},
        // Two calibrations of one lens: both are offered.
        {"Canon", "Canon EOS 550D", 18, "Sigma 18-50mm f/2.8 EX DC", {"C90094a_000", "C17910a_000"}},
        // Panasonic writes the lens in its maker note only.
        {"Panasonic", "DMC-GF1", 14, "LUMIX G VARIO 14-45/F3.5-5.6", {"C31647a_000"}},
        {"Panasonic", "DMC-GF1", 20, "LUMIX G 20/F1.7 ASPH.", {"C55968a_000"}},
        {"Panasonic", "DMC-GF1", 20, "LUMIX G 20/F1.7 II ASPH.", {"C65650a_000"}},
        {"Panasonic", "DMC-GF1", 14, "LUMIX G VARIO 14-42/F3.5-5.6", {}},
        // Olympus: the short form of its lens tag.
        {"OLYMPUS IMAGING CORP.", "E-M5", 12, "OLYMPUS M.12-50mm F3.5-6.3", {"C57062a_000"}},
        {"OLYMPUS IMAGING CORP.", "E-M5", 14, "OLYMPUS M.14-42mm F3.5-5.6 II R", {"C26888a_000"}},
        {"OLYMPUS IMAGING CORP.", "E-M5", 14, "OLYMPUS M.14-42mm F3.5-5.6", {"C89016a_000"}},
        {"OLYMPUS IMAGING CORP.", "E-M5", 14, "OLYMPUS M.14-42mm F3.5-5.6 II", {"C37341a_000"}},
        // Nikon: the maker note's lens data as printed, and the standard tag of numbers alone.
        {"NIKON CORPORATION", "NIKON D3100", 18, "Nikon AF-S DX Zoom-Nikkor 18-55mm f/3.5-5.6G ED", {"C72083a_000"}},
        {"NIKON CORPORATION", "NIKON D3100", 18, "18.0-55.0 mm f/3.5-5.6",
         {"C88528a_000", "C16239a_000", "C72083a_000", "C82922a_000"}},
        // Sony, Pentax, Fujifilm: the standard tag.
        {"SONY", "NEX-5N", 18, "E 18-55mm F3.5-5.6 OSS", {"C44996a_000"}},
        {"PENTAX Corporation", "PENTAX K-5", 18, "smc PENTAX-DA 18-55mm F3.5-5.6 AL", {"C98375a_000"}},
        {"FUJIFILM", "X-T1", 18, "XF18-55mmF2.8-4 R LM OIS", {"C84905a_000"}},
        {"FUJIFILM", "X-T1", 18, "XF18-135mmF3.5-5.6 R LM OIS WR", {"C18536a_000"}},
    };
    // cidsOf keeps only the cid, so several ids can reduce to the same one. Both sides are sorted
    // and deduplicated, making order irrelevant.
    for (const Case& c : cases) {
        PictureLens picture;
        picture.make = c.make;
        picture.model = c.model;
        picture.focalLength = c.focal;
        picture.lensNames = {c.lensText};
        std::vector<std::string> found = cidsOf(matchModules(list, picture));
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        std::vector<std::string> expected = c.cids;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << c.model << ": " << c.lensText;
    }
}

// The picture's sources are taken together: a full name from the maker note
// wins over a standard tag of numbers alone.
TEST_F(GeneratedList, TheClosestOfThePicturesLensNamesDecides)
{
    PictureLens picture;
    picture.make = "NIKON CORPORATION";
    picture.model = "NIKON D3100";
    picture.focalLength = 18;
    picture.lensNames = {"18.0-55.0 mm f/3.5-5.6", "Nikon AF-S DX VR Nikkor 18-55mm f/3.5-5.6G II"};
    // Exactly one id is expected: the fuller name narrows the four candidates that the
    // numbers-only text finds on its own in the case above.
    EXPECT_EQ(cidsOf(matchModules(list, picture)), std::vector<std::string>{"C16239a_000"});
}

TEST_F(GeneratedList, MatchesNothingWithoutWhatMatchingNeeds)
{
    struct Case
    {
        const char* what;
        PictureLens picture;
    };
    // Starts from a picture that does match and changes only make and model, so the body alone
    // causes the empty result.
    PictureLens unknownBody = canonPicture("Canon EOS 5D Mark III", "EF14mm f/2.8L II USM", 14.0);
    unknownBody.make = "Acme";
    unknownBody.model = "Acme Box 1";
    // Each case differs from a matching picture in one field. A focal length of 0 counts as none
    // given, and 50 lies outside the lens's range.
    const Case cases[] = {
        {"unknown lens", canonPicture("Canon EOS 5D Mark III", "EF99mm f/9 Imaginary", 99.0)},
        {"another version of the lens", canonPicture("Canon EOS 5D Mark III", "EF14mm f/2.8L USM", 14.0)},
        {"focal length outside the lens", canonPicture("Canon EOS 5D Mark III", "EF14mm f/2.8L II USM", 50.0)},
        {"no focal length", canonPicture("Canon EOS 5D Mark III", "EF14mm f/2.8L II USM", 0.0)},
        {"no lens and no lens information", canonPicture("Canon EOS 5D Mark III", "", 14.0)},
        {"no model", canonPicture("", "EF14mm f/2.8L II USM", 14.0)},
        {"unknown body", unknownBody},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(matchModules(list, c.picture).empty()) << c.what;
}

TEST_F(GeneratedList, ModuleRowsByIdAndBody)
{
    // The lookup uses the normalised identifier. Exactly one body is expected, with maker and
    // model as written in the list.
    const std::vector<ListBody> bodies = list.bodiesByIdentifier("canon:eos 5d mark iii");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0].maker, "Canon");
    EXPECT_EQ(bodies[0].model, "EOS 5D Mark III");

    ListModuleRow row;
    ASSERT_TRUE(list.moduleRow("C15515a_000", bodies[0].id, row));
    EXPECT_EQ(row.body, bodies[0].id);
    EXPECT_EQ(row.name, "Canon EF 14mm f/2.8L II USM");
    EXPECT_EQ(row.fmin, 14.0);
    // An existing cid with a body it is not on yields false, and so does a cid absent from the
    // list.
    EXPECT_FALSE(list.moduleRow("C15515a_000", 999999, row));
    EXPECT_FALSE(list.moduleRow("C1a_000", -1, row));
}

TEST(ListDatabase, RefusesFilesItCannotTrust)
{
    const std::string notADatabase = tempPath("text.db");
    std::ofstream(notADatabase) << "this is not a database";

    const std::string valid = makeList("valid.db", kSchema + "INSERT INTO Metadata VALUES (1, 'Version', '1.0.0.0');");
    // Cut to half the valid file's size, so the start of the file survives but later content is
    // lost.
    const std::string truncated = tempPath("truncated.db");
    std::filesystem::copy_file(valid, truncated, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(truncated, std::filesystem::file_size(valid) / 2);

    struct Case
    {
        const char* what;
        std::string path;
    };
    // Each case must fail to open with a non-empty error and leave the list closed, and matching
    // on the closed list must return nothing. The column-missing file has a version but no Module
    // table and no Body identifier column.
    const Case cases[] = {
        {"missing file", tempPath("missing.db")},
        {"not a database", notADatabase},
        {"truncated database", truncated},
        {"no version", makeList("noversion.db", kSchema)},
        {"column missing",
         makeList("nocolumn.db", "CREATE TABLE Metadata (id INTEGER PRIMARY KEY, key TEXT, value TEXT);"
                                 "CREATE TABLE Maker (id INTEGER PRIMARY KEY, name TEXT);"
                                 "CREATE TABLE Body (id INTEGER PRIMARY KEY, maker INTEGER, model TEXT);"
                                 "INSERT INTO Metadata VALUES (1, 'Version', '1.0.0.0');")},
    };
    for (const Case& c : cases) {
        ListDatabase list;
        std::string error;
        EXPECT_FALSE(list.open(c.path, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_FALSE(list.isOpen()) << c.what;
        EXPECT_TRUE(matchModules(list, canonPicture("Canon EOS 5D Mark III", "EF14mm f/2.8L II USM", 14.0)).empty());
    }

    // The valid file opens, showing that the failures above come from the damage and not from the
    // hand-made schema.
    ListDatabase list;
    std::string error;
    EXPECT_TRUE(list.open(valid, error)) << error;
}

TEST(ListDatabase, NewestRevisionOfEachModuleNumber)
{
    // Module rows carry only a cid, read as number, letter part and revision. The row 'not an id'
    // must not stop the scan.
    const std::string path =
        makeList("revisions.db", kSchema + "INSERT INTO Metadata VALUES (1, 'Version', '1.0.0.0');"
                                           "INSERT INTO Module (cid) VALUES ('C100a_000'), ('C100a_002'), ('C100a_001'),"
                                           " ('C200b_000'), ('C200a_005'), ('not an id');");
    ListDatabase list;
    std::string error;
    ASSERT_TRUE(list.open(path, error)) << error;

    std::string text;
    unsigned version = 0;
    // For 100, the highest revision under letter "a" wins (2). For 200, "b" revision 0 beats "a"
    // revision 5. A number with no rows returns false.
    ASSERT_TRUE(list.newestRevision(100, text, version));
    EXPECT_EQ(text, "a");
    EXPECT_EQ(version, 2u);
    ASSERT_TRUE(list.newestRevision(200, text, version));
    EXPECT_EQ(text, "b");
    EXPECT_EQ(version, 0u);
    EXPECT_FALSE(list.newestRevision(300, text, version));
}

TEST(ListDatabase, RevisionOrder)
{
    // The letter part is compared first and the revision only when the letters are equal; equal
    // pairs are not newer.
    EXPECT_TRUE(isNewerRevision("a", 1, "a", 0));
    EXPECT_TRUE(isNewerRevision("b", 0, "a", 9));
    EXPECT_FALSE(isNewerRevision("a", 0, "a", 0));
    EXPECT_FALSE(isNewerRevision("a", 9, "b", 0));
}
