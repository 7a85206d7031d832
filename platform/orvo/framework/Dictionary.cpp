/*
 * Stores Values under string keys, one value per key, and offers lookup, merging, visiting of
 * every entry and a text form built from the entries.
 */
#include "Orvo/Dictionary.h"

#include "TextFormat.h"

namespace Orvo {

Dictionary::Applier::~Applier() = default;

void Dictionary::SetValueForKey(const std::string& key, const Value& value)
{
    m_entries[key] = value;
}

// A missing key yields a reference to one shared default-constructed Value instead of inserting an
// entry.
const Value& Dictionary::GetValueForKey(const std::string& key) const
{
    static const Value invalid;
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? invalid : found->second;
}

bool Dictionary::HasKey(const std::string& key) const
{
    return m_entries.count(key) != 0;
}

bool Dictionary::RemoveValueForKey(const std::string& key)
{
    return m_entries.erase(key) != 0;
}

void Dictionary::AddEntriesFromDictionary(const Dictionary& other)
{
    // Merging a dictionary into itself would change nothing, so it returns early; for shared keys
    // the other dictionary's value replaces this one's.
    if (&other == this)
        return;
    for (const auto& entry : other.m_entries)
        m_entries[entry.first] = entry.second;
}

void Dictionary::Apply(Applier& applier) const
{
    for (const auto& entry : m_entries)
        applier.Apply(entry.first, entry.second);
}

bool Dictionary::operator==(const Dictionary& other) const
{
    return m_entries == other.m_entries;
}

std::string Dictionary::StringRepr() const
{
    std::string out = "{";
    bool first = true;
    for (const auto& entry : m_entries) {
        out += first ? " " : ", ";
        first = false;
        out += text::quoted(entry.first);
        out += " = ";
        out += entry.second.StringRepr();
    }
    // An empty dictionary prints as {}, and two entries print as { key1 = value1, key2 = value2 }
    // with each key quoted.
    out += first ? "}" : " }";
    return out;
}

} // namespace Orvo
