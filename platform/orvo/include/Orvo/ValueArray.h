#pragma once

#include "Orvo/Value.h"

#include <vector>

namespace Orvo {

// Ordered array of values; points and homographies travel in it.
class ORVO_FRAMEWORK_API ValueArray {
public:
    ValueArray() = default;

    void Append(const Value& value);
    int Count() const { return static_cast<int>(m_values.size()); }
    bool IsEmpty() const { return m_values.empty(); }
    // The value at `index`, or an invalid value outside 0 .. Count() - 1.
    const Value& GetValueAtIndex(int index) const;
    const Value& operator[](int index) const { return GetValueAtIndex(index); }
    void Clear() { m_values.clear(); }

    bool operator==(const ValueArray& other) const;
    bool operator!=(const ValueArray& other) const { return !(*this == other); }

    std::string StringRepr() const;

private:
    std::vector<Value> m_values;
};

} // namespace Orvo
