/*
 * Tests the Value, ValueArray and Dictionary types: which type a Value keeps, how each As… reader
 * converts or fails, equality, reads out of range or of absent keys, merging, ordered visits and
 * the text form. Every test builds its own values, so the tests share no state and may run in any
 * order. A failed read is checked through the bool that each reader fills in, not through its
 * return value alone.
 */
#include "Orvo/Dictionary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Orvo;

TEST(Value, KeepsTheTypeItWasMadeWith)
{
    EXPECT_EQ(Value(true).GetType(), Value::kTypeBool);
    EXPECT_EQ(Value(7).GetType(), Value::kTypeInteger);
    EXPECT_EQ(Value(7u).GetType(), Value::kTypeInteger);
    EXPECT_EQ(Value(7.0).GetType(), Value::kTypeReal);
    EXPECT_EQ(Value("text").GetType(), Value::kTypeString);
    EXPECT_EQ(Value(ValueArray()).GetType(), Value::kTypeArray);
    EXPECT_EQ(Value(Dictionary()).GetType(), Value::kTypeDictionary);
    EXPECT_FALSE(Value().IsValid());
}

TEST(Value, NumbersAndFlagsConvertIntoEachOther)
{
    bool ok = false;
    // A real is cut toward zero, not rounded: 100.9 reads as 100 and -2.5 as -2.
    EXPECT_EQ(Value(100.9).AsInt(&ok), 100);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Value(-2.5).AsInt(&ok), -2);
    EXPECT_DOUBLE_EQ(Value(3).AsDouble(&ok), 3.0);
    // Any nonzero integer reads as true; here 2.
    EXPECT_TRUE(Value(2).AsBool(&ok));
    EXPECT_EQ(Value(true).AsInt(&ok), 1);
    EXPECT_EQ(Value(6).AsUnsignedInt(&ok), 6u);
    EXPECT_TRUE(ok);
}

TEST(Value, FailedReadsSayAndGiveNeutralResults)
{
    struct Case {
        const char* name;
        Value value;
    };
    // Each value is one that AsInt cannot give: text is not parsed even when it holds digits, and
    // NaN and 1e30 have no int form.
    const Case cases[] = {
        {"invalid", Value()},
        {"text", Value("12")},
        {"array", Value(ValueArray())},
        {"nan", Value(std::numeric_limits<double>::quiet_NaN())},
        {"too large", Value(1e30)},
    };
    for (const Case& c : cases) {
        // ok starts true in each round, so the check proves that AsInt set it to false and did not
        // just keep an earlier false.
        bool ok = true;
        EXPECT_EQ(c.value.AsInt(&ok), 0) << c.name;
        EXPECT_FALSE(ok) << c.name;
    }
    bool ok = true;
    // -1 has no unsigned form, so the read fails and gives 0 instead of wrapping round to a large
    // number.
    EXPECT_EQ(Value(-1).AsUnsignedInt(&ok), 0u);
    EXPECT_FALSE(ok);
    // A read of another type gives the neutral result of the type asked for (empty text, empty
    // array, empty dictionary) and sets ok to false.
    EXPECT_EQ(Value(5).AsString(&ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(Value(5).AsValueArray(&ok).Count(), 0);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Value("x").AsDictionary(&ok).IsEmpty());
    EXPECT_FALSE(ok);
}

TEST(Value, EqualityNeedsTheSameTypeAndContent)
{
    EXPECT_EQ(Value(100), Value(100));
    EXPECT_NE(Value(100), Value(100.0)); // an integer is not a real
    EXPECT_NE(Value(1), Value(true));
    EXPECT_EQ(Value(std::nan("")), Value(std::nan(""))); // NaN does not look changed
    EXPECT_NE(Value("a"), Value("b"));
    // Two invalid values compare equal.
    EXPECT_EQ(Value(), Value());

    ValueArray a;
    a.Append(0.25);
    a.Append(0.75);
    // b is a copy: appending to it leaves a with two entries, so the values then differ.
    ValueArray b = a;
    EXPECT_EQ(Value(a), Value(b));
    b.Append(1);
    EXPECT_NE(Value(a), Value(b));
}

TEST(ValueArray, OutOfRangeIndexGivesAnInvalidValue)
{
    ValueArray array;
    array.Append(1);
    EXPECT_EQ(array.Count(), 1);
    EXPECT_EQ(array[0].AsInt(), 1);
    // Index 1 is one past the end and -1 is negative; both give an invalid value instead of
    // failing.
    EXPECT_FALSE(array[1].IsValid());
    EXPECT_FALSE(array[-1].IsValid());
}

TEST(Dictionary, AbsentKeyReadsAsInvalid)
{
    Dictionary dictionary;
    EXPECT_FALSE(dictionary.GetValueForKey("CropActive").IsValid());
    // An absent key reads as an invalid value, whose AsBool gives false.
    EXPECT_FALSE(dictionary.GetValueForKey("CropActive").AsBool());
    dictionary.SetValueForKey("CropActive", true);
    EXPECT_TRUE(dictionary.GetValueForKey("CropActive").AsBool());
    EXPECT_TRUE(dictionary.RemoveValueForKey("CropActive"));
    // The second remove finds nothing and returns false.
    EXPECT_FALSE(dictionary.RemoveValueForKey("CropActive"));
    EXPECT_TRUE(dictionary.IsEmpty());
}

TEST(Dictionary, IncomingEntriesWinWhenMerged)
{
    Dictionary current;
    current.SetValueForKey("KeystoningScale", 100);
    current.SetValueForKey("CropActive", false);
    Dictionary incoming;
    incoming.SetValueForKey("CropActive", true);
    incoming.SetValueForKey("KeystoningMode", "Rectangle");
    // Incoming entries overwrite keys that are already there (CropActive goes from false to true)
    // and add the new ones, while keys found only in current stay: 2 + 2 − 1 shared = 3.
    current.AddEntriesFromDictionary(incoming);
    EXPECT_EQ(current.Count(), 3);
    EXPECT_TRUE(current.GetValueForKey("CropActive").AsBool());
    EXPECT_EQ(current.GetValueForKey("KeystoningScale").AsInt(), 100);
    EXPECT_EQ(current.GetValueForKey("KeystoningMode").AsString(), "Rectangle");
    // Merging a dictionary into itself changes nothing: it still holds 3 entries.
    current.AddEntriesFromDictionary(current);
    EXPECT_EQ(current.Count(), 3);
}

TEST(Dictionary, ApplyVisitsEntriesInKeyOrder)
{
    struct Collector : Dictionary::Applier {
        std::string keys;
        void Apply(const std::string& key, const Value&) override { keys += key + ","; }
    } collector;
    Dictionary dictionary;
    // The keys go in as b, a, c, so the output "a,b,c," shows that Apply follows key order, not
    // insertion order.
    dictionary.SetValueForKey("b", 1);
    dictionary.SetValueForKey("a", 2);
    dictionary.SetValueForKey("c", 3);
    dictionary.Apply(collector);
    EXPECT_EQ(collector.keys, "a,b,c,");
}

TEST(Dictionary, EqualityComparesNestedContent)
{
    Dictionary inner;
    inner.SetValueForKey("x", 1.5);
    Dictionary a;
    a.SetValueForKey("inner", inner);
    Dictionary b = a;
    EXPECT_EQ(a, b);
    // inner changes only after a stored it, and a still differs from b, so the dictionary keeps
    // its own copy and equality looks into nested content.
    inner.SetValueForKey("x", 2.5);
    b.SetValueForKey("inner", inner);
    EXPECT_NE(a, b);
}

TEST(Dictionary, StringReprNamesEveryEntry)
{
    Dictionary dictionary;
    ValueArray rect;
    rect.Append(0.0);
    rect.Append(0.5);
    dictionary.SetValueForKey("CropRect", rect);
    // The quote in the text comes out with a backslash before it. Reals keep a decimal (0.0),
    // integers do not, and entries follow key order.
    dictionary.SetValueForKey("KeystoningMode", "Par\"allel");
    dictionary.SetValueForKey("OutputRotation", 1);
    EXPECT_EQ(dictionary.StringRepr(),
              "{ \"CropRect\" = { 0.0, 0.5 }, \"KeystoningMode\" = \"Par\\\"allel\", \"OutputRotation\" = 1 }");
}
