#pragma once

#include "Orvo/Export.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace Orvo {

class ValueArray;
class Dictionary;

// One value of a parameter dictionary. The type a value was made with is
// kept: an integer stays an integer and a real stays a real, through copies
// and through the text serialiser.
class ORVO_FRAMEWORK_API Value {
public:
    enum Type {
        kTypeInvalid = 0,
        kTypeBool = 1,
        kTypeInteger = 2,
        kTypeReal = 3,
        kTypeString = 4,
        kTypeDictionary = 5,
        kTypeArray = 6,
    };

    Value(); // invalid: what a dictionary gives for an absent key
    Value(bool value);
    Value(int value);
    Value(unsigned int value);
    Value(long value);
    Value(long long value);
    Value(double value);
    Value(const char* text);
    Value(const std::string& text);
    Value(const ValueArray& array);
    Value(const Dictionary& dictionary);

    Type GetType() const;
    bool IsValid() const { return GetType() != kTypeInvalid; }

    // Readers. `ok` (when given) tells whether the value could be read as
    // asked: numbers and flags convert into each other (a real is rounded
    // toward zero for the integer readers), texts are only texts, arrays only
    // arrays and dictionaries only dictionaries. A failed read gives 0, false,
    // an empty text, an empty array or an empty dictionary.
    bool AsBool(bool* ok = nullptr) const;
    int AsInt(bool* ok = nullptr) const;
    unsigned int AsUnsignedInt(bool* ok = nullptr) const;
    std::int64_t AsInt64(bool* ok = nullptr) const;
    double AsDouble(bool* ok = nullptr) const;
    std::string AsString(bool* ok = nullptr) const;
    const ValueArray& AsValueArray(bool* ok = nullptr) const;
    const Dictionary& AsDictionary(bool* ok = nullptr) const;

    // Equal when of the same type and the same content (arrays and
    // dictionaries element by element).
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // Readable text for log lines.
    std::string StringRepr() const;

private:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string,
                                 std::shared_ptr<const Dictionary>, std::shared_ptr<const ValueArray>>;
    Storage m_storage;
};

} // namespace Orvo
