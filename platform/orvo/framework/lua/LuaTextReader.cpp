/*
 * Reads one value out of text made of Lua-style assignments, `name = value`, without running any
 * Lua. A recursive-descent Parser walks the whole text once, parsing every assignment and keeping
 * the last value assigned to the wanted name; any syntax error anywhere makes readLuaAssignment
 * return an empty Value. Values are tables (arrays or dictionaries), quoted strings, true and
 * false, integers, reals and `(n/d)` quotients. The parser shares one position over the text, plus
 * flags for an unclosed long comment and for the array marker comment.
 */
#include "lua/LuaTextReader.h"

#include "Orvo/Dictionary.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Orvo {

namespace {

// Deepest table nesting accepted; each table adds one level.
constexpr int kMaximumDepth = 64;

class Parser {
public:
    explicit Parser(const std::string& text) : m_text(text) {}

    // Parses every assignment; keeps the last value of `wanted`.
    bool parseChunk(const std::string& wanted, Value& result)
    {
        for (;;) {
            skipSpace();
            // An unclosed long comment also ends the text, and then counts as an error.
            if (atEnd())
                return !m_broken;
            std::string name;
            if (!parseName(name))
                return false;
            skipSpace();
            if (!consume('='))
                return false;
            Value value;
            if (!parseValue(value, 0))
                return false;
            // Later assignments win: in `a = 1; a = 2` the result is 2. When the name is never
            // assigned, `result` stays as it came in.
            if (name == wanted)
                result = value;
            skipSpace();
            // The semicolon between assignments is optional.
            consume(';');
        }
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    char peek(std::size_t ahead = 0) const
    {
        return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0';
    }
    bool consume(char expected)
    {
        // The end check keeps an expected '\0' from matching the value peek returns past the end.
        if (peek() != expected || atEnd())
            return false;
        ++m_pos;
        return true;
    }
    // Whether `word` stands at the current position as a whole name.
    bool atWord(const std::string& word) const
    {
        // `trueish` does not stand as `true`.
        return m_text.compare(m_pos, word.size(), word) == 0 && !isNameChar(peek(word.size()));
    }
    bool consumeWord(const std::string& word)
    {
        if (!atWord(word))
            return false;
        m_pos += word.size();
        return true;
    }
    static bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
    static bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }

    // Skips blanks and comments; remembers whether the array marker was among them.
    void skipSpace()
    {
        for (;;) {
            const char c = peek();
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++m_pos;
            } else if (c == '-' && peek(1) == '-') {
                m_pos += 2;
                // A long comment `--[[...]]` runs to the first `]]`; only the exact text `array`
                // between the brackets sets the marker.
                if (peek() == '[' && peek(1) == '[') {
                    const std::size_t close = m_text.find("]]", m_pos + 2);
                    if (close == std::string::npos) {
                        m_pos = m_text.size();
                        m_broken = true;
                        return;
                    }
                    if (m_text.compare(m_pos + 2, close - m_pos - 2, "array") == 0)
                        m_sawArrayMarker = true;
                    m_pos = close + 2;
                } else {
                    // A line comment runs to the newline, which the next pass skips.
                    while (!atEnd() && peek() != '\n')
                        ++m_pos;
                }
            } else {
                return;
            }
        }
    }

    bool parseName(std::string& name)
    {
        if (m_broken || !isNameStart(peek()))
            return false;
        const std::size_t start = m_pos;
        while (isNameChar(peek()) && !atEnd())
            ++m_pos;
        name = m_text.substr(start, m_pos - start);
        return true;
    }

    bool parseValue(Value& value, int depth)
    {
        skipSpace();
        if (m_broken || depth > kMaximumDepth)
            return false;
        const char c = peek();
        if (c == '{')
            return parseTable(value, depth + 1);
        if (c == '"' || c == '\'') {
            std::string text;
            if (!parseString(text))
                return false;
            value = Value(text);
            return true;
        }
        if (c == '(')
            return parseQuotient(value);
        if (consumeWord("true")) {
            value = Value(true);
            return true;
        }
        if (consumeWord("false")) {
            value = Value(false);
            return true;
        }
        // Anything else, including an unknown word, must parse as a number or the value fails.
        return parseNumber(value);
    }

    // Collects an optional minus, digits, points and exponent letters, with a sign only right
    // after the exponent; any point or exponent makes it real. `-12` becomes an integer, `1e5` the
    // real 100000, and `+1` fails for want of digits.
    bool parseNumber(Value& value)
    {
        const std::size_t start = m_pos;
        if (peek() == '-')
            ++m_pos;
        bool real = false;
        bool digits = false;
        while (!atEnd()) {
            const char c = peek();
            if (c >= '0' && c <= '9') {
                digits = true;
            } else if (c == '.' || c == 'e' || c == 'E') {
                real = true;
            } else if ((c == '+' || c == '-') && (m_text[m_pos - 1] == 'e' || m_text[m_pos - 1] == 'E')) {
            } else {
                break;
            }
            ++m_pos;
        }
        if (!digits)
            return false;
        const char* first = m_text.data() + start;
        const char* last = m_text.data() + m_pos;
        return real ? readWhole<double>(first, last, value) : readWhole<long long>(first, last, value);
    }

    // The whole of [first, last) as a number of type `Number`.
    template <typename Number>
    static bool readWhole(const char* first, const char* last, Value& value)
    {
        Number number{};
        // The number must fill the whole span, so `1.2.3` fails, and an integer beyond long long
        // fails rather than turning real.
        const auto result = std::from_chars(first, last, number);
        if (result.ec != std::errc() || result.ptr != last)
            return false;
        value = Value(number);
        return true;
    }

    // "(n/d)": how infinities and NaN are written.
    bool parseQuotient(Value& value)
    {
        if (!consume('('))
            return false;
        Value numerator;
        Value denominator;
        skipSpace();
        if (!parseNumber(numerator))
            return false;
        skipSpace();
        if (!consume('/'))
            return false;
        skipSpace();
        if (!parseNumber(denominator))
            return false;
        skipSpace();
        if (!consume(')'))
            return false;
        const double n = numerator.AsDouble();
        const double d = denominator.AsDouble();
        if (d != 0.0)
            value = Value(n / d);
        else if (n == 0.0)
            value = Value(std::numeric_limits<double>::quiet_NaN());
        else
            value = Value(n > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity());
        return true;
    }

    // Only single-line quoted strings; a decimal escape takes up to three digits and must not pass
    // 255, so `\1234` yields byte 123 followed by '4', and `\256` fails. Unknown escapes fail.
    bool parseString(std::string& text)
    {
        const char quote = peek();
        ++m_pos;
        while (!atEnd()) {
            const char c = m_text[m_pos++];
            if (c == quote)
                return true;
            if (c == '\n' || c == '\r')
                return false;
            if (c != '\\') {
                text += c;
                continue;
            }
            if (atEnd())
                return false;
            const char e = m_text[m_pos++];
            switch (e) {
            case 'n': text += '\n'; break;
            case 't': text += '\t'; break;
            case 'r': text += '\r'; break;
            case 'a': text += '\a'; break;
            case 'b': text += '\b'; break;
            case 'f': text += '\f'; break;
            case 'v': text += '\v'; break;
            case '\\': text += '\\'; break;
            case '"': text += '"'; break;
            case '\'': text += '\''; break;
            default:
                if (e >= '0' && e <= '9') {
                    int code = e - '0';
                    for (int i = 0; i < 2 && peek() >= '0' && peek() <= '9' && !atEnd(); ++i)
                        code = code * 10 + (m_text[m_pos++] - '0');
                    if (code > 255)
                        return false;
                    text += static_cast<char>(code);
                } else {
                    return false;
                }
            }
        }
        return false;
    }

    bool parseTable(Value& value, int depth)
    {
        ++m_pos; // '{'
        // Cleared so only a marker in the space right after this '{' counts; nested tables reset
        // it too, hence it is captured at once.
        m_sawArrayMarker = false;
        skipSpace();
        const bool marked = m_sawArrayMarker;
        ValueArray array;
        Dictionary dictionary;
        bool isArray = false;
        bool isDictionary = false;
        for (;;) {
            skipSpace();
            if (m_broken)
                return false;
            if (consume('}'))
                break;
            // A key (`name =` or `["key"] =`) makes a dictionary entry; true and false, though
            // name-like, are array elements.
            if (peek() == '[' || (isNameStart(peek()) && !startsWithLiteral())) {
                std::string key;
                if (!parseKey(key))
                    return false;
                Value entry;
                if (!parseValue(entry, depth))
                    return false;
                dictionary.SetValueForKey(key, entry);
                isDictionary = true;
            } else {
                Value element;
                if (!parseValue(element, depth))
                    return false;
                array.Append(element);
                isArray = true;
            }
            // Mixing keyed and bare entries fails the table.
            if (isArray && isDictionary)
                return false;
            skipSpace();
            // Entries part by ',' or ';', and a trailing one before '}' is allowed.
            if (consume(',') || consume(';'))
                continue;
            if (consume('}'))
                break;
            return false;
        }
        // An empty table is a dictionary unless marked: `{--[[array]]}` gives an empty array.
        if (isArray || (!isDictionary && marked))
            value = Value(array);
        else
            value = Value(dictionary);
        return true;
    }

    bool startsWithLiteral() const { return atWord("true") || atWord("false"); }

    bool parseKey(std::string& key)
    {
        if (consume('[')) {
            skipSpace();
            // Bracketed keys must be strings; `[1] =` fails.
            if (peek() != '"' && peek() != '\'')
                return false;
            if (!parseString(key))
                return false;
            skipSpace();
            if (!consume(']'))
                return false;
        } else if (!parseName(key)) {
            return false;
        }
        skipSpace();
        return consume('=');
    }

    // Refers to the caller's text, which must outlive the parser.
    const std::string& m_text;
    std::size_t m_pos = 0;
    bool m_sawArrayMarker = false;
    bool m_broken = false;
};

} // namespace

// Returns the last value assigned to `name`, or an empty Value on any syntax error or when the
// name is never assigned.
Value readLuaAssignment(const std::string& text, const std::string& name)
{
    Parser parser(text);
    Value result;
    if (!parser.parseChunk(name, result))
        return Value();
    return result;
}

} // namespace Orvo
