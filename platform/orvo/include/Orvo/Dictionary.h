#pragma once

#include "Orvo/Value.h"
#include "Orvo/ValueArray.h"

#include <map>
#include <string>

namespace Orvo {

// Copyable map from text keys to values; every correction's settings, the
// engine's output parameters and saved states travel in it. Entries are kept
// in ascending key order.
class ORVO_FRAMEWORK_API Dictionary {
public:
    // Visitor of the entries, called in ascending key order by Apply.
    class ORVO_FRAMEWORK_API Applier {
    public:
        virtual ~Applier();
        virtual void Apply(const std::string& key, const Value& value) = 0;
    };

    Dictionary() = default;

    void SetValueForKey(const std::string& key, const Value& value);
    // The value under the key; an invalid value when the key is absent.
    const Value& GetValueForKey(const std::string& key) const;
    bool HasKey(const std::string& key) const;
    // Removes the key; false when it was absent.
    bool RemoveValueForKey(const std::string& key);
    void Clear() { m_entries.clear(); }

    int Count() const { return static_cast<int>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }

    // Adds every entry of `other`; an incoming entry replaces one of the same key.
    void AddEntriesFromDictionary(const Dictionary& other);
    void Apply(Applier& applier) const;

    bool operator==(const Dictionary& other) const;
    bool operator!=(const Dictionary& other) const { return !(*this == other); }

    // Readable text of all entries, for log lines.
    std::string StringRepr() const;

private:
    std::map<std::string, Value> m_entries;
};

} // namespace Orvo
