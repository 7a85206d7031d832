// Camera and lens names of pictures and of the lens data, and how they are compared.

#include "CalibrationNames.h"
#include "LensNameMatch.h"

#include <gtest/gtest.h>

using namespace Orvo::Calibration;

// Each maker string must reduce to one lower-case key. Corporate suffixes and surrounding blanks
// are dropped, and an empty string stays empty. The input is streamed on failure so the failing
// case is named.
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

// A body identifier is the maker key, a colon, then the model with case folded, runs of blanks
// collapsed, trailing blanks trimmed and the leading maker word removed, so the maker is not
// repeated after the colon.
TEST(CalibrationNames, BodyIdentifiersIgnoreCaseBlanksAndMakerPrefix)
{
    EXPECT_EQ(bodyIdentifier("Canon", "Canon EOS 5D Mark III"), "canon:eos 5d mark iii");
    EXPECT_EQ(bodyIdentifier("Canon", "Canon  EOS 5D  Mark III "), "canon:eos 5d mark iii");
    // Two spellings that differ only in case must give the same identifier, so lookups keyed by it
    // do not depend on how a camera capitalises its tags.
    EXPECT_EQ(bodyIdentifier("NIKON CORPORATION", "NIKON D800"), bodyIdentifier("Nikon Corporation", "Nikon D800"));
    EXPECT_EQ(bodyIdentifier("NIKON CORPORATION", "NIKON D800"), "nikon:d800");
    // Only cosmetic differences are folded; a model that differs by one word must keep its own
    // identifier.
    EXPECT_NE(bodyIdentifier("Canon", "Canon EOS 5D Mark II"), bodyIdentifier("Canon", "Canon EOS 5D Mark III"));
}

// Tokens are lower-cased and split at letter/digit boundaries and at punctuation such as '-', '/',
// '.' after a letter, and blanks. A decimal point inside a number is kept, so "f/3.5-5.6" yields
// "f", "3.5", "5.6", and "18.0" stays one token.
TEST(CalibrationNames, LensNamesComeApartIntoWordsAndNumbers)
{
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"EF-S18-55mm f/3.5-5.6 IS", {"ef", "s", "18", "55", "mm", "f", "3.5", "5.6", "is"}},
        {"OLYMPUS M.12-50mm F3.5-6.3", {"olympus", "m", "12", "50", "mm", "f", "3.5", "6.3"}},
        {"LUMIX G VARIO 14-45/F3.5-5.6", {"lumix", "g", "vario", "14", "45", "f", "3.5", "5.6"}},
        {"18.0-55.0 mm f/3.5-5.6G", {"18.0", "55.0", "mm", "f", "3.5", "5.6", "g"}},
        {"", {}},
    };
    // The empty string must give no tokens at all, not a single empty token.
    for (const auto& c : cases)
        EXPECT_EQ(lensNameTokens(c.first), c.second) << c.first;
}

// Only the numeric tokens are converted, in written order, so focal lengths come before f-numbers:
// a name written 18-55mm f/3.5-5.6 gives 18, 55, 3.5, 5.6. A name without digits gives an empty
// vector.
TEST(CalibrationNames, LensNumbersInOrder)
{
    EXPECT_EQ(lensNameNumbers("EF-S18-55mm f/3.5-5.6 IS"), (std::vector<double>{18, 55, 3.5, 5.6}));
    EXPECT_EQ(lensNameNumbers("OLYMPUS M.12-50mm F3.5-6.3"), (std::vector<double>{12, 50, 3.5, 6.3}));
    EXPECT_TRUE(lensNameNumbers("fixed lens").empty());
}

// Spellings that do not matter, and differences that do, between a lens text
// and a list lens.
TEST(LensNameMatch, ComparesWordsNumbersMakersAndGenerations)
{
    // The same set of maker keys is passed to every fit. The cases whose maker words or lens maker
    // tag disagree with the list name expect no fit.
    const std::set<std::string> makers = {"canon", "nikon", "olympus", "panasonic", "sigma"};
    struct Case
    {
        const char* text;
        const char* lensMaker; // the picture's lens maker tag
        // The list lens's name, followed by two numbers that equal the focal range written in that
        // name.
        ListLens lens;
        // Only whether a result is present is checked, not its value.
        bool fits;
    };
    // Tolerated differences include word order, case, "/" in place of "mm f/", "MkII" or "Mark II"
    // for "II", and some words only the list name has. Expected to fail are a missing or extra
    // generation mark, another aperture or range, and an f-number alone. A range alone fits.
    const Case cases[] = {
        {"LUMIX G VARIO 14-45/F3.5-5.6", "", {"Panasonic Lumix G Vario 14-45mm f/3.5-5.6 Asph. Mega OIS", 14, 45}, true},
        {"Vario G Lumix 14-45mm F3.5-5.6 ASPH", "", {"Panasonic Lumix G Vario 14-45mm f/3.5-5.6 Aspherical", 14, 45},
         true},
        {"EF 24-70mm f/2.8L USM MkII", "", {"Canon EF 24-70mm f/2.8L II USM", 24, 70}, true},
        {"EF 24-70mm f/2.8L USM Mark II", "", {"Canon EF 24-70mm f/2.8L II USM", 24, 70}, true},
        {"EF 24-70mm f/2.8L USM", "", {"Canon EF 24-70mm f/2.8L II USM", 24, 70}, false},
        {"EF 24-70mm f/2.8L II USM", "", {"Canon EF 24-70mm f/2.8L USM", 24, 70}, false},
        {"EF 24-70mm f/4L IS USM", "", {"Canon EF 24-70mm f/2.8L USM", 24, 70}, false},
        {"EF 24-105mm f/4L IS USM", "", {"Canon EF 24-70mm f/4L IS USM", 24, 70}, false},
        {"24-70mm", "", {"Canon EF 24-70mm f/2.8L USM", 24, 70}, true},
        {"2.8", "", {"Canon EF 24-70mm f/2.8L USM", 24, 70}, false},
        {"Sigma 18-50mm f/2.8 EX DC", "", {"Canon EF-S 18-50mm f/2.8 EX DC", 18, 50}, false},
        {"18-50mm f/2.8 EX DC", "SIGMA", {"Sigma 18-50mm f/2.8 EX DC", 18, 50}, true},
        {"18-50mm f/2.8 EX DC", "Canon", {"Sigma 18-50mm f/2.8 EX DC", 18, 50}, false},
        {"LEICA DG 10-25/F1.7", "", {"Panasonic LEICA DG 10-25/F1.7", 10, 25}, true},
        {"LUMIX G VARIO 14-42/F3.5-5.6", "", {"Panasonic Lumix G X Vario PZ 14-42mm f/3.5-5.6", 14, 42}, false},
        {"OLYMPUS M.12-50mm F3.5-6.3", "", {"Olympus M.Zuiko Digital ED 12-50mm f/3.5-6.3 EZ", 12, 50}, true},
    };
    // Both names are printed on failure so the case can be found in the table.
    for (const Case& c : cases)
        EXPECT_EQ(fitLensName(c.text, c.lensMaker, c.lens, makers).has_value(), c.fits) << c.text << " / "
                                                                                         << c.lens.name;

    // Of two lenses a text fits, the one with fewer words left out is closer.
    const auto plain = fitLensName("EF-S18-55mm f/3.5-5.6 IS", "", {"Canon EF-S 18-55mm f/3.5-5.6 IS", 18, 55}, makers);
    // The second list name has one word more that the text leaves out.
    const auto stm =
        fitLensName("EF-S18-55mm f/3.5-5.6 IS", "", {"Canon EF-S 18-55mm f/3.5-5.6 IS STM", 18, 55}, makers);
    // The assertion stops the test before either optional is dereferenced when a fit is missing.
    ASSERT_TRUE(plain && stm);
    // The fit with more words left out compares lower, so the closer fit is the greater value.
    EXPECT_TRUE(*stm < *plain);
}
