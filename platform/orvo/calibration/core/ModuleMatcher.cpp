/*
 * Finds the calibration modules that fit a picture's camera and lens. matchModules looks up every
 * list body for the camera, takes each body's rows whose focal range holds the picture's focal
 * length, and sorts those rows into three groups. Bridge rows win outright. Otherwise the result
 * is the rows whose lens a picture lens name fits, narrowed to the closest fits. Failing those, it
 * is the rows whose lens info agrees.
 */
#include "ModuleMatcher.h"

#include "CalibrationNames.h"
#include "LensNameMatch.h"
#include "ListDatabase.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace Orvo {
namespace Calibration {

namespace {

constexpr double kLensInfoFocalMarginMm = 0.5;
constexpr double kLensInfoApertureMargin = 0.05;

// Maker words that count as makers in a lens text: those of the lenses of the
// body's rows, of the camera and of the picture's lens maker tag.
std::set<std::string> makerWordsOf(const std::vector<ListModuleRow>& rows, const PictureLens& picture)
{
    std::set<std::string> makers = {lensMakerWord(picture.make)};
    if (!picture.lensMake.empty())
        makers.insert(lensMakerWord(picture.lensMake));
    for (const ListModuleRow& row : rows)
        makers.insert(lensMakerWord(row.lensName));
    // A maker text with no tokens gives an empty word, which is dropped so it never counts as a
    // maker.
    makers.erase(std::string());
    return makers;
}

// The closest fit of any of the picture's lens names to the row's lens.
std::optional<LensNameFit> bestNameFit(const ListModuleRow& row, const PictureLens& picture,
                                       const std::set<std::string>& makers)
{
    std::optional<LensNameFit> best;
    for (const std::string& name : picture.lensNames) {
        const std::optional<LensNameFit> fit =
            fitLensName(name, picture.lensMake, {row.lensName, row.fmin, row.fmax}, makers);
        // Since the comparison is strict, the first of several equally close fits is kept.
        if (fit && (!best || *best < *fit))
            best = fit;
    }
    return best;
}

bool lensInfoFits(const ListModuleRow& row, const PictureLens& picture)
{
    // Both ends of the row's focal range must lie within 0.5 mm of lensInfo[0] and lensInfo[1].
    // lensInfo[2] must be within 0.05 of some number in the row's name.
    if (std::fabs(row.fmin - picture.lensInfo[0]) > kLensInfoFocalMarginMm ||
        std::fabs(row.fmax - picture.lensInfo[1]) > kLensInfoFocalMarginMm)
        return false;
    const std::vector<double> numbers = lensNameNumbers(row.name);
    return std::any_of(numbers.begin(), numbers.end(), [&](double number) {
        return std::fabs(number - picture.lensInfo[2]) <= kLensInfoApertureMargin;
    });
}

} // namespace

std::vector<std::string> matchModules(const ListDatabase& list, const PictureLens& picture)
{
    std::vector<std::string> ids;
    // Written as !(x > 0.0), the test also rejects NaN, which fails every comparison.
    if (!list.isOpen() || picture.make.empty() || picture.model.empty() || !(picture.focalLength > 0.0) ||
        !std::isfinite(picture.focalLength))
        return ids;

    std::vector<std::string> fixedLens;
    std::vector<std::pair<std::string, LensNameFit>> byName;
    std::vector<std::string> byLensInfo;
    // add keeps the order of first appearance and drops repeated ids.
    const auto add = [](std::vector<std::string>& to, const std::string& id) {
        if (std::find(to.begin(), to.end(), id) == to.end())
            to.push_back(id);
    };
    for (const ListBody& body : list.bodiesByIdentifier(bodyIdentifier(picture.make, picture.model))) {
        const std::vector<ListModuleRow> rows = list.modulesForBody(body.id, picture.focalLength);
        const std::set<std::string> makers = makerWordsOf(rows, picture);
        for (const ListModuleRow& row : rows) {
            // The id carries the body row, so the same module matched for two bodies gives two
            // ids.
            const std::string id = row.cid + "@" + std::to_string(body.id);
            if (row.bridge) {
                add(fixedLens, id);
            } else if (const std::optional<LensNameFit> fit = bestNameFit(row, picture, makers)) {
                byName.emplace_back(id, *fit);
            } else if (picture.hasLensInfo && lensInfoFits(row, picture)) {
                add(byLensInfo, id);
            }
        }
    }
    // One bridge row on any body is enough to discard every name and lens-info match.
    if (!fixedLens.empty())
        return fixedLens;
    if (byName.empty())
        return byLensInfo;
    // Lens names are spelled in many ways: of the lenses a name fits, the closest ones.
    const LensNameFit closest =
        std::max_element(byName.begin(), byName.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->second;
    for (const auto& candidate : byName)
        if (candidate.second == closest)
            add(ids, candidate.first);
    return ids;
}

} // namespace Calibration
} // namespace Orvo
