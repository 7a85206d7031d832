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

std::string joinedWithBlanks(const std::vector<std::string>& words)
{
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

enum class CharClass { Letter, Digit, Other };

CharClass classOf(char c, char next)
{
    if (std::isdigit(static_cast<unsigned char>(c)))
        return CharClass::Digit;
    // A decimal point between digits belongs to the number.
    if (c == '.' && std::isdigit(static_cast<unsigned char>(next)))
        return CharClass::Digit;
    if (std::isalpha(static_cast<unsigned char>(c)))
        return CharClass::Letter;
    return CharClass::Other;
}

std::vector<std::string> lensTokens(const std::string& name)
{
    const std::string lower = lowerCase(name);
    std::vector<std::string> tokens;
    std::string token;
    CharClass tokenClass = CharClass::Other;
    for (size_t i = 0; i < lower.size(); ++i) {
        const char next = i + 1 < lower.size() ? lower[i + 1] : '\0';
        const CharClass current = classOf(lower[i], next);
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

bool isNumberToken(const std::string& token)
{
    return !token.empty() && (std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '.');
}

// Locale-independent, whatever locale the program runs in.
double parseNumber(const std::string& token)
{
    double value = 0.0;
    std::from_chars(token.data(), token.data() + token.size(), value);
    return value;
}

std::string canonicalNumber(const std::string& token)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, parseNumber(token));
    return std::string(buffer, result.ptr);
}

} // namespace

std::string makerKey(const std::string& maker)
{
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
    if (!words.empty() && words[0] == key)
        words.erase(words.begin());
    return key + ":" + joinedWithBlanks(words);
}

std::string lensMatchKey(const std::string& lensName, const std::vector<std::string>& makerKeys)
{
    std::vector<std::string> kept;
    for (const std::string& token : lensTokens(lensName)) {
        if (token == "mm" || token == "f")
            continue;
        if (std::find(makerKeys.begin(), makerKeys.end(), token) != makerKeys.end())
            continue;
        kept.push_back(isNumberToken(token) ? canonicalNumber(token) : token);
    }
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return joinedWithBlanks(kept);
}

std::vector<double> lensNameNumbers(const std::string& lensName)
{
    std::vector<double> numbers;
    for (const std::string& token : lensTokens(lensName))
        if (isNumberToken(token))
            numbers.push_back(parseNumber(token));
    return numbers;
}

} // namespace Calibration
} // namespace Orvo
