/*
 * Holds Values in append order, reads them by checked index, compares arrays element by element
 * and prints them as a braced, comma-separated list.
 */
#include "Orvo/ValueArray.h"

namespace Orvo {

void ValueArray::Append(const Value& value)
{
    m_values.push_back(value);
}

const Value& ValueArray::GetValueAtIndex(int index) const
{
    // Negative or too-large indexes return this one shared default Value instead of failing.
    static const Value invalid;
    if (index < 0 || index >= Count())
        return invalid;
    return m_values[static_cast<std::size_t>(index)];
}

bool ValueArray::operator==(const ValueArray& other) const
{
    return m_values == other.m_values;
}

std::string ValueArray::StringRepr() const
{
    std::string out = "{";
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        out += i == 0 ? " " : ", ";
        out += m_values[i].StringRepr();
    }
    out += m_values.empty() ? "}" : " }";
    return out;
}

} // namespace Orvo
