/*
 * Tests parseModuleId and normalizeModuleId against tables of ids. Well-formed ids yield their
 * number, letter text, version and optional body row. Malformed ids are refused by the parser and
 * normalise to an empty string.
 */
#include "ModuleId.h"

#include <gtest/gtest.h>

using namespace Orvo::Calibration;

TEST(ModuleId, ParsesNumberTextVersionAndBodyRow)
{
    struct Case
    {
        const char* id;
        unsigned number;
        const char* text;
        unsigned version;
        long long bodyRow;
    };
    // A body row of -1 marks an id without an "@" suffix. The "c1576B_7" case shows a lower-case
    // prefix is accepted and the text comes back in lower case.
    const Case cases[] = {
        {"C15515a_000", 15515, "a", 0, -1},
        {"C1576a_001", 1576, "a", 1, -1},
        {"c1576B_7", 1576, "b", 7, -1},
        {"C42_010", 42, "", 10, -1},
        {"C15515a_000@12", 15515, "a", 0, 12},
    };
    for (const Case& c : cases) {
        ModuleIdParts parts;
        ASSERT_TRUE(parseModuleId(c.id, parts)) << c.id;
        EXPECT_EQ(parts.number, c.number) << c.id;
        EXPECT_EQ(parts.text, c.text) << c.id;
        EXPECT_EQ(parts.version, c.version) << c.id;
        EXPECT_EQ(parts.bodyRow, c.bodyRow) << c.id;
    }
}

TEST(ModuleId, RefusesMalformedIds)
{
    // Each id breaks one rule: empty, no digits, a missing or wrong prefix, no number, no version
    // or an empty one, trailing characters, an empty or non-numeric row, too many digits in the
    // number or version, a leading space, or a non-letter in the text.
    for (const char* id : {"", "C", "15515a_000", "D15515a_000", "Ca_000", "C15515a", "C15515a_", "C15515a_000x",
                           "C15515a_000@", "C15515a_000@1x", "C1234567890a_000", "C1a_1234567", " C1a_000",
                           "C1a-b_000"}) {
        ModuleIdParts parts;
        EXPECT_FALSE(parseModuleId(id, parts)) << id;
        EXPECT_EQ(normalizeModuleId(id), "") << id;
    }
}

TEST(ModuleId, NormalisesSpelling)
{
    // Leading zeros in the number and row are dropped, the text goes to lower case and the version
    // is padded to three digits; "C9_1234" shows a four-digit version passes unchanged.
    EXPECT_EQ(normalizeModuleId("c01576A_1"), "C1576a_001");
    EXPECT_EQ(normalizeModuleId("C15515a_000"), "C15515a_000");
    EXPECT_EQ(normalizeModuleId("C15515a_0@007"), "C15515a_000@7");
    EXPECT_EQ(normalizeModuleId("C9_1234"), "C9_1234");
}
