/*
 * Implements Value, a variant holding nothing, a bool, a 64-bit integer, a double, a string, or a
 * shared const Dictionary or ValueArray. Each As accessor converts where the code allows and
 * reports through an optional ok flag. When it cannot convert, it returns 0, false, an empty
 * string or a static empty container. Equality requires the same stored kind, and StringRepr
 * writes Lua-style text through the TextFormat helpers.
 */
#include "Orvo/Value.h"

#include "Orvo/Dictionary.h"
#include "Orvo/ValueArray.h"
#include "TextFormat.h"

#include <cmath>
#include <limits>

namespace Orvo {

namespace {

// failed and succeeded set *ok when one is given and pass the result through. The explicit
// reference type used in AsValueArray and AsDictionary makes them return a reference, not a copy.
template <typename T>
T failed(bool* ok, T fallback)
{
    if (ok)
        *ok = false;
    return fallback;
}

template <typename T>
T succeeded(bool* ok, T result)
{
    if (ok)
        *ok = true;
    return result;
}

// A real rounded toward zero into the integer range, or nothing when it
// does not fit (NaN, infinities, out of range).
bool realToInteger(double real, std::int64_t* result)
{
    if (!std::isfinite(real))
        return false;
    const double truncated = std::trunc(real);
    // The lower bound -2^63 is allowed and 2^63, one past the largest int64, is excluded: 3.9
    // gives 3, -3.9 gives -3, and 1e19 fails.
    if (truncated < -9223372036854775808.0 || truncated >= 9223372036854775808.0)
        return false;
    *result = static_cast<std::int64_t>(truncated);
    return true;
}

// A function-local static gives the failing accessors an object that outlives every caller, so the
// reference they return stays valid.
const ValueArray& emptyArray()
{
    static const ValueArray empty;
    return empty;
}

const Dictionary& emptyDictionary()
{
    static const Dictionary empty;
    return empty;
}

} // namespace

Value::Value() = default;
Value::Value(bool value) : m_storage(value) {}
// All integer kinds widen to int64, so an unsigned int of 4000000000 stays positive.
Value::Value(int value) : m_storage(static_cast<std::int64_t>(value)) {}
Value::Value(unsigned int value) : m_storage(static_cast<std::int64_t>(value)) {}
Value::Value(long value) : m_storage(static_cast<std::int64_t>(value)) {}
Value::Value(long long value) : m_storage(static_cast<std::int64_t>(value)) {}
Value::Value(double value) : m_storage(value) {}
// A null pointer is stored as an empty string.
Value::Value(const char* text) : m_storage(std::string(text ? text : "")) {}
Value::Value(const std::string& text) : m_storage(text) {}
// The container is copied once into a shared const object; copies of the Value share it rather
// than copying it again.
Value::Value(const ValueArray& array) : m_storage(std::make_shared<const ValueArray>(array)) {}
Value::Value(const Dictionary& dictionary) : m_storage(std::make_shared<const Dictionary>(dictionary)) {}

Value::Type Value::GetType() const
{
    // The case numbers follow the order of the alternatives in m_storage's variant type, with
    // index 0 as the empty state; reordering that type changes these results.
    switch (m_storage.index()) {
    case 1:
        return kTypeBool;
    case 2:
        return kTypeInteger;
    case 3:
        return kTypeReal;
    case 4:
        return kTypeString;
    case 5:
        return kTypeDictionary;
    case 6:
        return kTypeArray;
    default:
        return kTypeInvalid;
    }
}

std::int64_t Value::AsInt64(bool* ok) const
{
    // Bools read as 0 or 1, and reals go through realToInteger; strings and containers fail with
    // 0.
    if (const auto* flag = std::get_if<bool>(&m_storage))
        return succeeded<std::int64_t>(ok, *flag ? 1 : 0);
    if (const auto* integer = std::get_if<std::int64_t>(&m_storage))
        return succeeded(ok, *integer);
    if (const auto* real = std::get_if<double>(&m_storage)) {
        std::int64_t result = 0;
        if (realToInteger(*real, &result))
            return succeeded(ok, result);
    }
    return failed<std::int64_t>(ok, 0);
}

int Value::AsInt(bool* ok) const
{
    bool read = false;
    const std::int64_t wide = AsInt64(&read);
    // Values outside the int range fail with 0: an int64 of 3000000000 gives ok false.
    if (!read || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return failed(ok, 0);
    return succeeded(ok, static_cast<int>(wide));
}

unsigned int Value::AsUnsignedInt(bool* ok) const
{
    bool read = false;
    const std::int64_t wide = AsInt64(&read);
    // Negative values fail, so -1 gives 0 with ok false rather than wrapping.
    if (!read || wide < 0 || wide > std::numeric_limits<unsigned int>::max())
        return failed(ok, 0u);
    return succeeded(ok, static_cast<unsigned int>(wide));
}

bool Value::AsBool(bool* ok) const
{
    if (const auto* flag = std::get_if<bool>(&m_storage))
        return succeeded(ok, *flag);
    if (const auto* integer = std::get_if<std::int64_t>(&m_storage))
        return succeeded(ok, *integer != 0);
    // NaN is not equal to 0.0, so it reads as true.
    if (const auto* real = std::get_if<double>(&m_storage))
        return succeeded(ok, *real != 0.0);
    return failed(ok, false);
}

double Value::AsDouble(bool* ok) const
{
    if (const auto* real = std::get_if<double>(&m_storage))
        return succeeded(ok, *real);
    // Integers beyond 2^53 in size may be rounded by this conversion.
    if (const auto* integer = std::get_if<std::int64_t>(&m_storage))
        return succeeded(ok, static_cast<double>(*integer));
    if (const auto* flag = std::get_if<bool>(&m_storage))
        return succeeded(ok, *flag ? 1.0 : 0.0);
    return failed(ok, 0.0);
}

std::string Value::AsString(bool* ok) const
{
    // Numbers are not converted: Value(5).AsString gives an empty string and ok false.
    if (const auto* text = std::get_if<std::string>(&m_storage))
        return succeeded(ok, *text);
    return failed(ok, std::string());
}

const ValueArray& Value::AsValueArray(bool* ok) const
{
    if (const auto* array = std::get_if<std::shared_ptr<const ValueArray>>(&m_storage))
        return succeeded<const ValueArray&>(ok, **array);
    return failed<const ValueArray&>(ok, emptyArray());
}

const Dictionary& Value::AsDictionary(bool* ok) const
{
    if (const auto* dictionary = std::get_if<std::shared_ptr<const Dictionary>>(&m_storage))
        return succeeded<const Dictionary&>(ok, **dictionary);
    return failed<const Dictionary&>(ok, emptyDictionary());
}

bool Value::operator==(const Value& other) const
{
    // Different kinds are never equal: Value(1) differs both from Value(1.0) and from Value(true).
    if (m_storage.index() != other.m_storage.index())
        return false;
    switch (GetType()) {
    case kTypeInvalid:
        return true;
    case kTypeBool:
        return std::get<bool>(m_storage) == std::get<bool>(other.m_storage);
    case kTypeInteger:
        return std::get<std::int64_t>(m_storage) == std::get<std::int64_t>(other.m_storage);
    case kTypeReal: {
        const double a = std::get<double>(m_storage);
        const double b = std::get<double>(other.m_storage);
        // Unlike the built-in double comparison, two NaNs count as equal here, so a Value always
        // equals itself.
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    case kTypeString:
        return std::get<std::string>(m_storage) == std::get<std::string>(other.m_storage);
    case kTypeDictionary:
        // Containers compare by content through their own operator==, not by shared pointer.
        return AsDictionary() == other.AsDictionary();
    case kTypeArray:
        return AsValueArray() == other.AsValueArray();
    }
    return false;
}

std::string Value::StringRepr() const
{
    switch (GetType()) {
    case kTypeInvalid:
        return "<invalid>";
    case kTypeBool:
        return std::get<bool>(m_storage) ? "true" : "false";
    case kTypeInteger:
        // Integers print without a decimal point, while formatReal always adds one or an exponent,
        // so 2 and 2.0 stay distinguishable.
        return std::to_string(std::get<std::int64_t>(m_storage));
    case kTypeReal:
        return text::formatReal(std::get<double>(m_storage));
    case kTypeString:
        return text::quoted(std::get<std::string>(m_storage));
    case kTypeDictionary:
        return AsDictionary().StringRepr();
    case kTypeArray:
        return AsValueArray().StringRepr();
    }
    return std::string();
}

} // namespace Orvo
