// Whether a lens text from a picture (the standard lens tag, XMP, or a maker
// note as the metadata library prints it) names a lens of the calibration
// list, and how closely.
//
// Both texts are taken apart into words and numbers: case, word order,
// "mm", "f/" and punctuation do not matter ("LUMIX G VARIO 14-45/F3.5-5.6"
// and "Lumix G Vario 14-45mm f/3.5-5.6 Asph. Mega OIS" agree; "ASPH",
// "Asph." and "Aspherical" are one word). A text names a lens when
// - the lens makers agree, where the picture names one (a maker that
//   brands the lens counts);
// - every number of the text is a number of the lens, and the lens's focal
//   range is among them;
// - every word of the text is a word of the lens;
// - both name the same generation ("II", "Mark III", "MkII");
// - a word of the lens that the text leaves out does not stand between two
//   words the text writes side by side.
// The lens may carry words the text leaves out; the fewer, the closer.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Orvo {
namespace Calibration {

// A list lens as the list writes it: the lens maker, a blank, and the model
// ("Panasonic Lumix G Vario 14-45mm f/3.5-5.6 Asph. Mega OIS").
struct ListLens
{
    std::string name;
    double focalMin = 0.0;
    double focalMax = 0.0;
};

struct LensNameFit
{
    int sharedWords = 0;
    int missingWords = 0; // words of the lens the text leaves out

    // Closer: more words shared, then fewer left out.
    bool operator<(const LensNameFit& other) const
    {
        return sharedWords != other.sharedWords ? sharedWords < other.sharedWords
                                                : missingWords > other.missingWords;
    }
    bool operator==(const LensNameFit& other) const
    {
        return sharedWords == other.sharedWords && missingWords == other.missingWords;
    }
};

// The maker word of a list lens name, or of a maker text ("OLYMPUS IMAGING
// CORP." gives "olympus").
std::string lensMakerWord(const std::string& text);

// How `pictureText` fits `lens`; none when it names another lens. `makers`
// holds the maker words that count as makers in the text (those of the list's
// lenses and of the camera), `pictureLensMaker` the picture's own lens maker
// tag, if any.
std::optional<LensNameFit> fitLensName(const std::string& pictureText, const std::string& pictureLensMaker,
                                       const ListLens& lens, const std::set<std::string>& makers);

} // namespace Calibration
} // namespace Orvo
