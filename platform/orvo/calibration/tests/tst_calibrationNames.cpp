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

TEST(CalibrationNames, LensNamesComeApartIntoWordsAndNumbers)
{
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"EF-S18-55mm f/3.5-5.6 IS", {"ef", "s", "18", "55", "mm", "f", "3.5", "5.6", "is"}},
        {"OLYMPUS M.12-50mm F3.5-6.3", {"olympus", "m", "12", "50", "mm", "f", "3.5", "6.3"}},
        {"LUMIX G VARIO 14-45/F3.5-5.6", {"lumix", "g", "vario", "14", "45", "f", "3.5", "5.6"}},
        {"18.0-55.0 mm f/3.5-5.6G", {"18.0", "55.0", "mm", "f", "3.5", "5.6", "g"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lensNameTokens(c.first), c.second) << c.first;
}

TEST(CalibrationNames, LensNumbersInOrder)
{
    EXPECT_EQ(lensNameNumbers("EF-S18-55mm f/3.5-5.6 IS"), (std::vector<double>{18, 55, 3.5, 5.6}));
    EXPECT_EQ(lensNameNumbers("OLYMPUS M.12-50mm F3.5-6.3"), (std::vector<double>{12, 50, 3.5, 6.3}));
    EXPECT_TRUE(lensNameNumbers("fixed lens").empty());
}
