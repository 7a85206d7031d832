#include "LensNameMatch.h"

#include "CalibrationNames.h"

#include <algorithm>
#include <cmath>

namespace Orvo {
namespace Calibration {

namespace {

// Numbers are compared as the data round them ("18.0" is "18").
constexpr double kNumberTolerance = 1e-6;

// Words that tell one generation of a lens from another.
const std::set<std::string> kGenerationWords = {"ii", "iii", "iv", "vi"};

// Where a number stands among the words.
const std::string kNumberPlace = "#";

struct LensWords
{
    std::vector<std::string> sequence; // the words in order, and where numbers stand
    std::set<std::string> words;
    std::vector<double> numbers;
};

// "mkii" is "ii"; "mark" and "mk" only announce the generation word that follows.
std::string normalisedWord(const std::string& word)
{
    if (word == "aspherical")
        return "asph";
    if (word == "mark" || word == "mk")
        return std::string();
    if (word.size() > 2 && word.compare(0, 2, "mk") == 0 && kGenerationWords.count(word.substr(2)))
        return word.substr(2);
    return word;
}

LensWords lensWordsOf(const std::string& text)
{
    LensWords result;
    for (const std::string& token : lensNameTokens(text)) {
        if (isNumberToken(token)) {
            result.numbers.push_back(numberOfToken(token));
            result.sequence.push_back(kNumberPlace);
            continue;
        }
        if (token == "mm" || token == "f")
            continue;
        const std::string word = normalisedWord(token);
        if (word.empty())
            continue;
        result.sequence.push_back(word);
        result.words.insert(word);
    }
    return result;
}

bool containsNumber(const std::vector<double>& numbers, double number)
{
    return std::any_of(numbers.begin(), numbers.end(),
                       [number](double n) { return std::fabs(n - number) <= kNumberTolerance * (1.0 + number); });
}

std::set<std::string> withoutMakers(const std::set<std::string>& words, const std::set<std::string>& makers)
{
    std::set<std::string> kept;
    for (const std::string& word : words)
        if (!makers.count(word))
            kept.insert(word);
    return kept;
}

std::set<std::string> generationOf(const std::set<std::string>& words)
{
    std::set<std::string> generation;
    for (const std::string& word : words)
        if (kGenerationWords.count(word))
            generation.insert(word);
    return generation;
}

// A word the text leaves out may lead or trail the words it shares with the
// lens ("Asph. Mega OIS", "M.Zuiko Digital"), but not stand between two words
// the text writes side by side, with no number between them: "LUMIX G VARIO"
// is not the "Lumix G X Vario".
bool leavesOutAnInnerWord(const LensWords& text, const LensWords& lens)
{
    const auto positionInText = [&](const std::string& word) {
        return std::find(text.sequence.begin(), text.sequence.end(), word) - text.sequence.begin();
    };
    for (size_t i = 0; i < lens.sequence.size(); ++i) {
        if (lens.sequence[i] == kNumberPlace || text.words.count(lens.sequence[i]))
            continue;
        const auto shared = [&](const std::string& word) { return text.words.count(word) != 0; };
        const auto before = std::find_if(lens.sequence.rend() - i, lens.sequence.rend(), shared);
        const auto after = std::find_if(lens.sequence.begin() + i + 1, lens.sequence.end(), shared);
        if (before != lens.sequence.rend() && after != lens.sequence.end() &&
            std::abs(positionInText(*before) - positionInText(*after)) == 1)
            return true;
    }
    return false;
}

} // namespace

std::string lensMakerWord(const std::string& text)
{
    const std::vector<std::string> tokens = lensNameTokens(text);
    return tokens.empty() ? std::string() : tokens.front();
}

std::optional<LensNameFit> fitLensName(const std::string& pictureText, const std::string& pictureLensMaker,
                                       const ListLens& lens, const std::set<std::string>& makers)
{
    const LensWords picture = lensWordsOf(pictureText);
    const LensWords listed = lensWordsOf(lens.name);
    if (picture.numbers.empty())
        return std::nullopt;

    // A maker the picture names must be the lens's maker or its brand
    // ("Panasonic LEICA DG 10-25/F1.7" is a Leica lens to a picture).
    std::set<std::string> pictureMakers;
    for (const std::string& word : picture.words)
        if (makers.count(word))
            pictureMakers.insert(word);
    if (!pictureLensMaker.empty())
        pictureMakers.insert(lensMakerWord(pictureLensMaker));
    if (!pictureMakers.empty() && std::none_of(pictureMakers.begin(), pictureMakers.end(), [&](const std::string& maker) {
            return listed.words.count(maker) != 0;
        }))
        return std::nullopt;

    for (double number : picture.numbers)
        if (!containsNumber(listed.numbers, number))
            return std::nullopt;
    if (!containsNumber(picture.numbers, lens.focalMin) || !containsNumber(picture.numbers, lens.focalMax))
        return std::nullopt;

    std::set<std::string> allMakers = makers;
    allMakers.insert(lensMakerWord(lens.name));
    const std::set<std::string> pictureWords = withoutMakers(picture.words, allMakers);
    const std::set<std::string> listedWords = withoutMakers(listed.words, allMakers);
    // A text of numbers alone does not tell the generation.
    if (!pictureWords.empty() && generationOf(pictureWords) != generationOf(listedWords))
        return std::nullopt;
    LensNameFit fit;
    for (const std::string& word : pictureWords) {
        if (!listedWords.count(word))
            return std::nullopt;
        ++fit.sharedWords;
    }
    if (leavesOutAnInnerWord(picture, listed))
        return std::nullopt;
    // A text of numbers alone says nothing of the lens's words.
    fit.missingWords = fit.sharedWords > 0 ? static_cast<int>(listedWords.size()) - fit.sharedWords : 0;
    return fit;
}

} // namespace Calibration
} // namespace Orvo
