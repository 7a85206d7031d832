#include "ModuleMatcher.h"

#include "CalibrationNames.h"
#include "ListDatabase.h"

#include <algorithm>
#include <cmath>

namespace Orvo {
namespace Calibration {

namespace {

constexpr double kLensInfoFocalMarginMm = 0.5;
constexpr double kLensInfoApertureMargin = 0.05;

bool lensNameFits(const ListModuleRow& row, const PictureLens& picture, const std::string& bodyMakerKey)
{
    const std::vector<std::string> makers = {bodyMakerKey, makerKey(picture.lensMake), makerKey(row.name)};
    return lensMatchKey(picture.lensModel, makers) == row.lensName;
}

bool lensInfoFits(const ListModuleRow& row, const PictureLens& picture)
{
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
    std::vector<std::string> byName;
    std::vector<std::string> byLensInfo;
    if (!list.isOpen() || picture.make.empty() || picture.model.empty() || !(picture.focalLength > 0.0) ||
        !std::isfinite(picture.focalLength))
        return byName;

    const auto add = [](std::vector<std::string>& ids, const std::string& id) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    };
    const std::string bodyMakerKey = makerKey(picture.make);
    for (const ListBody& body : list.bodiesByIdentifier(bodyIdentifier(picture.make, picture.model))) {
        for (const ListModuleRow& row : list.modulesForBody(body.id, picture.focalLength)) {
            const std::string id = row.cid + "@" + std::to_string(body.id);
            if (row.bridge || (!picture.lensModel.empty() && lensNameFits(row, picture, bodyMakerKey)))
                add(byName, id);
            else if (picture.hasLensInfo && lensInfoFits(row, picture))
                add(byLensInfo, id);
        }
    }
    // Lens names are spelled in many ways; the lens information is the fallback.
    return byName.empty() ? byLensInfo : byName;
}

} // namespace Calibration
} // namespace Orvo
