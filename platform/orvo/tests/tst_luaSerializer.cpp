/*
 * Checks that LuaSerializer writes a Value as a Lua assignment to a named variable and reads it
 * back unchanged. Scalars keep their type, reals keep their bits, and nested arrays and
 * dictionaries compare equal. Each write appends to the given text, and reading a name takes its
 * last assignment. Invalid values and names are refused without touching the text. Malformed text
 * and overly deep nesting read as an invalid Value, while hand-written Lua tables are accepted.
 */
#include "Orvo/LuaSerializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

using namespace Orvo;

namespace {

// A fresh serializer writes value under "v" into an empty text and reads "v" back. A failed write
// is reported by EXPECT_TRUE, but the read still runs.
Value roundTrip(const Value& value)
{
    LuaSerializer serializer(0);
    std::string text;
    EXPECT_TRUE(serializer.Write("v", value, text));
    return serializer.Read("v", text);
}

// Copies the object representation, so 0.0 and -0.0 differ here although they compare equal with
// ==.
std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

TEST(LuaSerializer, ScalarsKeepTypeAndValue)
{
    // The cases cover 64-bit extremes, and strings with quotes, backslashes, control bytes and
    // multibyte UTF-8. They are NUL-free because a C string literal would end at a NUL.
    const Value cases[] = {
        Value(true),
        Value(false),
        Value(0),
        Value(-1),
        Value(100),
        Value(std::numeric_limits<long long>::max()),
        Value(std::numeric_limits<long long>::min()),
        Value(100.0),
        Value(-0.5),
        Value(""),
        Value("Rectangle"),
        Value("quote \" backslash \\ newline \n tab \t bell \a nul-free \x01 \x7f"),
        Value("UTF-8: \xC3\xA9\xE2\x82\xAC"),
    };
    for (const Value& value : cases) {
        const Value back = roundTrip(value);
        // The type is checked on its own, so 100 must return as an integer and 100.0 as a real.
        EXPECT_EQ(back.GetType(), value.GetType()) << value.StringRepr();
        EXPECT_EQ(back, value) << value.StringRepr();
    }
}

TEST(LuaSerializer, RealsComeBackBitForBit)
{
    // The fixed cases include signed zeros, the smallest denormal, the largest finite values and
    // both infinities.
    std::vector<double> reals = {0.0,
                                 -0.0,
                                 1.0 / 3.0,
                                 0.1,
                                 1e300,
                                 -1e-300,
                                 std::numeric_limits<double>::denorm_min(),
                                 std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::lowest(),
                                 std::numeric_limits<double>::epsilon(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()};
    // A fixed seed gives the same 2000 random bit patterns on every run. NaNs are dropped because
    // their bits are not compared; a single NaN is checked below.
    std::mt19937_64 random(12345);
    for (int i = 0; i < 2000; ++i) {
        std::uint64_t bits = random();
        double real;
        std::memcpy(&real, &bits, sizeof real);
        if (!std::isnan(real))
            reals.push_back(real);
    }
    for (double real : reals) {
        const Value back = roundTrip(Value(real));
        ASSERT_EQ(back.GetType(), Value::kTypeReal) << real;
        // Comparing bits means -0.0 must keep its sign and 0.1 must read back to the exact same
        // double.
        EXPECT_EQ(bitsOf(back.AsDouble()), bitsOf(real)) << real;
    }
    // A NaN only needs to come back as some NaN.
    EXPECT_TRUE(std::isnan(roundTrip(Value(std::nan(""))).AsDouble()));
}

TEST(LuaSerializer, NestedArraysAndDictionariesComeBackEqual)
{
    ValueArray points;
    for (double coordinate : {0.25, 0.25, 0.75, 0.25, 0.75, 0.75, 0.25, 0.75})
        points.Append(coordinate);
    ValueArray identity;
    for (int entry : {1, 0, 0, 0, 1, 0, 0, 0, 1})
        identity.Append(entry);
    ValueArray mixed;
    mixed.Append(1);
    mixed.Append("two");
    mixed.Append(ValueArray());
    mixed.Append(Dictionary());
    Dictionary histogram;
    histogram.SetValueForKey("Red", points);
    Dictionary parameters;
    parameters.SetValueForKey("KeystoningPoints", points);
    parameters.SetValueForKey("KeystoningPreviousHomographyBackward", identity);
    parameters.SetValueForKey("KeystoningMode", "");
    parameters.SetValueForKey("CropRatio", -1);
    parameters.SetValueForKey("OutputImageMaxSize", 120.0);
    parameters.SetValueForKey("KeystoningKeepCenter", true);
    parameters.SetValueForKey("HistogramData", histogram);
    parameters.SetValueForKey("Mixed", mixed);
    parameters.SetValueForKey("EmptyArray", ValueArray());
    parameters.SetValueForKey("EmptyDictionary", Dictionary());
    // This key is no Lua identifier, so the writer cannot emit it as a bare name.
    parameters.SetValueForKey("key with \"quotes\" and spaces", 1);

    const Value back = roundTrip(Value(parameters));
    ASSERT_EQ(back.GetType(), Value::kTypeDictionary);
    EXPECT_EQ(back.AsDictionary(), parameters);
    // In Lua text an empty array and an empty dictionary are both {}, so each must still come back
    // as its own kind.
    EXPECT_EQ(back.AsDictionary().GetValueForKey("EmptyArray").GetType(), Value::kTypeArray);
    EXPECT_EQ(back.AsDictionary().GetValueForKey("EmptyDictionary").GetType(), Value::kTypeDictionary);
    // -1 stays an integer, and the integral 120.0 must stay a real.
    EXPECT_EQ(back.AsDictionary().GetValueForKey("CropRatio").GetType(), Value::kTypeInteger);
    EXPECT_EQ(back.AsDictionary().GetValueForKey("OutputImageMaxSize").GetType(), Value::kTypeReal);
}

TEST(LuaSerializer, WritesAppendAndTheLastAssignmentOfANameWins)
{
    LuaSerializer serializer(0);
    Dictionary initial;
    initial.SetValueForKey("a", 1);
    Dictionary result;
    result.SetValueForKey("b", 2.5);
    std::string text;
    ASSERT_TRUE(serializer.Write("initial", initial, text));
    // This snapshot holds only the first assignment, so "result" cannot be found in it.
    const std::string afterInitial = text;
    ASSERT_TRUE(serializer.Write("result", result, text));
    EXPECT_EQ(serializer.Read("initial", afterInitial).AsDictionary(), initial);
    EXPECT_FALSE(serializer.Read("result", afterInitial).IsValid());
    EXPECT_EQ(serializer.Read("initial", text).AsDictionary(), initial);
    EXPECT_EQ(serializer.Read("result", text).AsDictionary(), result);

    // Snapshots share one text and are each written under "name".
    std::string snapshots;
    // Both writes use the same name, and reading it yields the later value.
    serializer.Write("name", initial, snapshots);
    serializer.Write("name", result, snapshots);
    EXPECT_EQ(serializer.Read("name", snapshots).AsDictionary(), result);
}

TEST(LuaSerializer, RefusesInvalidValuesAndNames)
{
    LuaSerializer serializer(0);
    std::string text = "kept";
    // Each refused write must leave the text as "kept". Refusals cover an invalid value, alone or
    // nested in an array, and names that are empty, start with a digit, are the Lua keyword "end",
    // or contain a space.
    EXPECT_FALSE(serializer.Write("v", Value(), text));
    ValueArray withInvalid;
    withInvalid.Append(Value());
    EXPECT_FALSE(serializer.Write("v", withInvalid, text));
    EXPECT_FALSE(serializer.Write("", 1, text));
    EXPECT_FALSE(serializer.Write("1abc", 1, text));
    EXPECT_FALSE(serializer.Write("end", 1, text));
    EXPECT_FALSE(serializer.Write("a b", 1, text));
    EXPECT_EQ(text, "kept");
}

TEST(LuaSerializer, MalformedTextReadsAsNoValue)
{
    // Every text must read as no value. This includes "nil", out-of-range numbers, bad escapes,
    // unterminated strings or comments, and a good earlier assignment followed by a broken later
    // one.
    const char* const texts[] = {
        "",
        "v",
        "v =",
        "v = {",
        "v = {1, 2",
        "v = {[\"a\"] = 1, 2}",   // array and dictionary mixed
        "v = \"unterminated",
        "v = \"bad escape \\q\"",
        "v = \"\\300\"",
        "v = 1 junk",
        "v = 99999999999999999999",
        "v = 1e999x",
        "v = (1/)",
        "v = {} --[[ unterminated comment",
        "v = nil",
        "w = 1\nv = {1, 2} v = {",   // broken after a good assignment
    };
    LuaSerializer serializer(0);
    for (const char* text : texts)
        EXPECT_FALSE(serializer.Read("v", text).IsValid()) << text;
}

// 100000 open braces must be refused without overflowing the stack, while 10 levels are still
// accepted.
TEST(LuaSerializer, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    std::string deep = "v = ";
    for (int i = 0; i < 100000; ++i)
        deep += '{';
    LuaSerializer serializer(0);
    EXPECT_FALSE(serializer.Read("v", deep).IsValid());

    std::string moderate = "v = ";
    for (int i = 0; i < 10; ++i)
        moderate += '{';
    moderate += '1';
    for (int i = 0; i < 10; ++i)
        moderate += '}';
    EXPECT_TRUE(serializer.Read("v", moderate).IsValid());
}

TEST(LuaSerializer, ReadsHandWrittenLuaTables)
{
    LuaSerializer serializer(0);
    // The text uses a comment, single quotes, a semicolon separator, bare keys and a trailing
    // comma.
    const Value value = serializer.Read("config", "-- settings\nconfig = { mode = 'Parallel'; points = { 1, 2.0, -3 }, }\n");
    ASSERT_EQ(value.GetType(), Value::kTypeDictionary);
    EXPECT_EQ(value.AsDictionary().GetValueForKey("mode").AsString(), "Parallel");
    const ValueArray& points = value.AsDictionary().GetValueForKey("points").AsValueArray();
    ASSERT_EQ(points.Count(), 3);
    // 1 reads as an integer, 2.0 as a real and -3 as a negative integer.
    EXPECT_EQ(points[0].GetType(), Value::kTypeInteger);
    EXPECT_EQ(points[1].GetType(), Value::kTypeReal);
    EXPECT_EQ(points[2].AsInt(), -3);
}
