/*
 * Brings maker, body and lens names to one comparable form. Maker and model strings are
 * lower-cased and split at blanks and commas, and makerKey and bodyIdentifier join the words into
 * a "key:model" identifier. lensNameTokens walks a lens name one byte at a time. classOf looks at
 * each byte's neighbours to decide whether it is a letter, part of a number, or a separator, and a
 * token ends wherever that class changes. The number helpers read their values from these tokens.
 */
#include "CalibrationNames.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Orvo {
namespace Calibration {

namespace {

std::string lowerCase(const std::string& text)
{
    std::string result = text;
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Blanks and commas both separate words, runs of them collapse, and empty words are never kept:
// "Nikon,  Corp" gives "Nikon" and "Corp".
std::vector<std::string> splitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == ',') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// Joins the words with single blanks, with none before the first.
std::string joinedWithBlanks(const std::vector<std::string>& words)
{
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

enum class CharClass { Letter, Digit, Other };

// previous and next are '\0' at the ends of the name, so a leading or trailing point counts as
// Other.
CharClass classOf(char previous, char c, char next)
{
    const auto digit = [](char d) { return std::isdigit(static_cast<unsigned char>(d)) != 0; };
    if (digit(c))
        return CharClass::Digit;
    // A decimal point between digits belongs to the number ("M.12-50mm" is "m", "12", "50", "mm").
    if (c == '.' && digit(previous) && digit(next))
        return CharClass::Digit;
    if (std::isalpha(static_cast<unsigned char>(c)))
        return CharClass::Letter;
    return CharClass::Other;
}

} // namespace

std::vector<std::string> lensNameTokens(const std::string& name)
{
    const std::string lower = lowerCase(name);
    std::vector<std::string> tokens;
    std::string token;
    CharClass tokenClass = CharClass::Other;
    // A token ends when the class changes, and Other bytes are dropped. In "f/3.5", 'f' is a
    // Letter and '/' closes it. '3' starts a number, and the '.' between 3 and 5 joins it, giving
    // "3.5".
    for (size_t i = 0; i < lower.size(); ++i) {
        const char previous = i > 0 ? lower[i - 1] : '\0';
        const char next = i + 1 < lower.size() ? lower[i + 1] : '\0';
        const CharClass current = classOf(previous, lower[i], next);
        // The token-empty check stops runs of separators such as "--" from producing empty tokens.
        if (current != tokenClass && !token.empty()) {
            tokens.push_back(token);
            token.clear();
        }
        tokenClass = current;
        if (current != CharClass::Other)
            token += lower[i];
    }
    if (!token.empty())
        tokens.push_back(token);
    return tokens;
}

// Only the first byte decides. A token never starts with '.', because a point joins a number only
// after a digit.
bool isNumberToken(const std::string& token)
{
    return !token.empty() && std::isdigit(static_cast<unsigned char>(token[0]));
}

// Locale-independent, whatever locale the program runs in.
double numberOfToken(const std::string& token)
{
    double value = 0.0;
    // from_chars leaves `value` unchanged when nothing parses, so the result is then 0.0. It stops
    // at the first byte that does not fit, so the token "1.2.3" gives 1.2.
    std::from_chars(token.data(), token.data() + token.size(), value);
    return value;
}

std::string makerKey(const std::string& maker)
{
    // An empty or blank maker gives an empty key.
    const std::vector<std::string> words = splitWords(lowerCase(maker));
    if (words.empty())
        return {};
    // "Eastman Kodak Company" is Kodak.
    if (words[0] == "eastman" && words.size() > 1)
        return words[1];
    return words[0];
}

std::string bodyIdentifier(const std::string& maker, const std::string& model)
{
    const std::string key = makerKey(maker);
    std::vector<std::string> words = splitWords(lowerCase(model));
    // Only a first model word equal to the key is dropped. ("NIKON CORPORATION", "NIKON D850")
    // gives "nikon:d850", while "EOS 5D" under Canon stays "canon:eos 5d".
    if (!words.empty() && words[0] == key)
        words.erase(words.begin());
    // An empty model still gives "key:".
    return key + ":" + joinedWithBlanks(words);
}

std::vector<double> lensNameNumbers(const std::string& lensName)
{
    std::vector<double> numbers;
    // Keeps the tokens that start with a digit, so "M.12-50mm" gives 12 and 50.
    for (const std::string& token : lensNameTokens(lensName))
        if (isNumberToken(token))
            numbers.push_back(numberOfToken(token));
    return numbers;
}

} // namespace Calibration
} // namespace Orvo
