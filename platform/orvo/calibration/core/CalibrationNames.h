// How camera and lens names from EXIF and from the lens data are brought to
// one form, so that the list database (written at build time) and the
// matching of a picture (at run time) compare them the same way.
#pragma once

#include <string>
#include <vector>

namespace Orvo {
namespace Calibration {

// The maker reduced to its key word: "NIKON CORPORATION" and "Nikon" give
// "nikon", "OLYMPUS IMAGING CORP." gives "olympus".
std::string makerKey(const std::string& maker);

// "maker key:model" with the model in lower case, blanks collapsed and a
// leading maker word dropped: ("Canon", "Canon EOS 5D Mark III") gives
// "canon:eos 5d mark iii".
std::string bodyIdentifier(const std::string& maker, const std::string& model);

// The tokens of a lens name in order: lower case, split at every change
// between letters, digits and anything else, which is left out; a decimal
// point between digits belongs to its number. "EF-S18-55mm f/3.5-5.6 IS"
// gives "ef", "s", "18", "55", "mm", "f", "3.5", "5.6", "is".
std::vector<std::string> lensNameTokens(const std::string& lensName);
bool isNumberToken(const std::string& token);
double numberOfToken(const std::string& token);

// The numbers of a lens name in the order they appear ("18-55mm f/3.5-5.6"
// gives 18, 55, 3.5, 5.6).
std::vector<double> lensNameNumbers(const std::string& lensName);

} // namespace Calibration
} // namespace Orvo
