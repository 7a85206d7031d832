/*
 * Turns a Value into Lua-table text by recursing through arrays and dictionaries. Dictionaries are
 * handed to a CollectingApplier, which appends each entry and keeps the first failure. Text is
 * appended to the caller's string as it goes, so a false result can leave partial text behind.
 * isLuaIdentifier tells whether a name could stand unquoted as a Lua name.
 */
#include "lua/LuaTextWriter.h"

#include "Orvo/Dictionary.h"
#include "TextFormat.h"

namespace Orvo {

namespace {

// Writes each dictionary entry as ["key"]=value, with commas between entries. Once one value
// fails, later entries are skipped, so ok() reports whether every entry was written.
class CollectingApplier : public Dictionary::Applier {
public:
    explicit CollectingApplier(std::string& out) : m_out(out) {}
    void Apply(const std::string& key, const Value& value) override
    {
        if (!m_ok)
            return;
        m_out += m_first ? "" : ",";
        m_first = false;
        m_out += '[';
        m_out += text::quoted(key);
        m_out += "]=";
        // Recurses, so a nested dictionary gets its own applier and its own first-entry state.
        m_ok = writeLuaValue(value, m_out);
    }
    bool ok() const { return m_ok; }

private:
    std::string& m_out;
    bool m_first = true;
    bool m_ok = true;
};

} // namespace

bool writeLuaValue(const Value& value, std::string& out)
{
    switch (value.GetType()) {
    case Value::kTypeInvalid:
        return false;
    case Value::kTypeBool:
        out += value.AsBool() ? "true" : "false";
        return true;
    case Value::kTypeInteger:
        out += std::to_string(value.AsInt64());
        return true;
    case Value::kTypeReal:
        out += text::formatReal(value.AsDouble());
        return true;
    case Value::kTypeString:
        out += text::quoted(value.AsString());
        return true;
    case Value::kTypeArray: {
        const ValueArray& array = value.AsValueArray();
        if (array.IsEmpty()) {
            out += "{--[[array]]}";
            return true;
        }
        out += '{';
        for (int i = 0; i < array.Count(); ++i) {
            if (i > 0)
                out += ',';
            if (!writeLuaValue(array[i], out))
                return false;
        }
        out += '}';
        return true;
    }
    case Value::kTypeDictionary: {
        // The braces are written even when an entry fails; for example {["a"]=1,["b"]=true}.
        out += '{';
        CollectingApplier applier(out);
        value.AsDictionary().Apply(applier);
        out += '}';
        return applier.ok();
    }
    }
    // Reached only for a type that none of the cases handle.
    return false;
}

// True for a name such as "x1" or "_a": a letter or underscore first, with digits allowed after
// it. False for "1x", for an empty name and for a Lua reserved word such as "end".
bool isLuaIdentifier(const std::string& name)
{
    if (name.empty())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    static const char* const kKeywords[] = {"and",  "break", "do",     "else", "elseif", "end",   "false", "for",
                                            "function", "goto", "if", "in",   "local",  "nil",   "not",   "or",
                                            "repeat", "return", "then", "true", "until", "while"};
    for (const char* keyword : kKeywords) {
        if (name == keyword)
            return false;
    }
    return true;
}

} // namespace Orvo
