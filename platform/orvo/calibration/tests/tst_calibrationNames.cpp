// EXIF names and the lens data's names must come out the same.

#include "CalibrationNames.h"

#include <gtest/gtest.h>

using namespace Orvo::Calibration;

TEST(CalibrationNames, MakersReduceToTheirKeyWord)
{
    const std::pair<const char*, const char*> cases[] = {
        {"NIKON CORPORATION", "nikon"},      {"Nikon", "nikon"},
        {"OLYMPUS IMAGING CORP.", "olympus"}, {"Eastman Kodak Company", "kodak"},
        {"  Canon ", "canon"},                {"RICOH IMAGING COMPANY, LTD.", "ricoh"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(makerKey(c.first), c.second) << c.first;
}

TEST(CalibrationNames, BodyIdentifiersIgnoreCaseBlanksAndMakerPrefix)
{
    EXPECT_EQ(bodyIdentifier("Canon", "Canon EOS 5D Mark III"), "canon:eos 5d mark iii");
    EXPECT_EQ(bodyIdentifier("Canon", "Canon  EOS 5D  Mark III "), "canon:eos 5d mark iii");
    EXPECT_EQ(bodyIdentifier("NIKON CORPORATION", "NIKON D800"), bodyIdentifier("Nikon Corporation", "Nikon D800"));
    EXPECT_EQ(bodyIdentifier("NIKON CORPORATION", "NIKON D800"), "nikon:d800");
    EXPECT_NE(bodyIdentifier("Canon", "Canon EOS 5D Mark II"), bodyIdentifier("Canon", "Canon EOS 5D Mark III"));
}

TEST(CalibrationNames, LensKeysOfExifAndDataNamesAgree)
{
    struct Case
    {
        const char* exifName;
        const char* dataName;
        bool same;
    };
    const Case cases[] = {
        {"EF14mm f/2.8L II USM", "Canon EF 14mm f/2.8L II USM", true},
        {"EF15mm f/2.8 Fisheye", "Canon EF 15mm f/2.8 Fisheye", true},
        {"EF-S18-55mm f/3.5-5.6 IS", "Canon EF-S 18-55mm f/3.5-5.6 IS", true},
        {"18.0-55.0 mm f/3.5-5.6", "18-55mm f/3.5-5.6", true},
        {"EF14mm f/2.8L USM", "Canon EF 14mm f/2.8L II USM", false},
        {"EF24mm f/2.8", "Canon EF 14mm f/2.8L II USM", false},
    };
    for (const Case& c : cases) {
        const std::string exifKey = lensMatchKey(c.exifName, {"canon"});
        const std::string dataKey = lensMatchKey(c.dataName, {"canon"});
        EXPECT_EQ(exifKey == dataKey, c.same) << c.exifName << " / " << c.dataName << ": " << exifKey << " / "
                                              << dataKey;
    }
    EXPECT_EQ(lensMatchKey("Canon EF 14mm f/2.8L II USM", {"canon"}), "14 2.8 ef ii l usm");
}

TEST(CalibrationNames, LensNumbersInOrder)
{
    EXPECT_EQ(lensNameNumbers("EF-S18-55mm f/3.5-5.6 IS"), (std::vector<double>{18, 55, 3.5, 5.6}));
    EXPECT_TRUE(lensNameNumbers("fixed lens").empty());
}
