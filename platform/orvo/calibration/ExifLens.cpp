/*
 * Turns a picture's EXIF metadata into the lens description used for calibration matching, and
 * finds the camera body that a loaded module lists for the picture. Fields are read leniently: a
 * value that does not convert, or a number that is not positive and finite, leaves its field at
 * the default instead of failing.
 */
#include "ExifLens.h"

#include "CalibrationModuleData.h"
#include "CalibrationNames.h"
#include "Orvo/CalibrationModule.h"
#include "Orvo/Exif.h"

#include <cmath>

namespace Orvo {

namespace {

std::string text(const Exif& exif, const char* key)
{
    // A value that does not convert to text reads as an empty string.
    bool ok = false;
    const std::string value = exif.GetValue(key).AsString(&ok);
    return ok ? value : std::string();
}

} // namespace

Calibration::PictureLens pictureLensOf(const Exif& exif)
{
    Calibration::PictureLens lens;
    lens.make = text(exif, Exif::kMetaDataMakerKey);
    lens.model = text(exif, Exif::kMetaDataModelKey);
    lens.lensMake = text(exif, Exif::kMetaDataLensMakeKey);
    bool ok = false;
    const Value names = exif.GetValue(Exif::kMetaDataOrvoLensNamesKey);
    const ValueArray& texts = names.AsValueArray(&ok);
    // The loop runs only while ok is true, which means only when the value was an array. Entries
    // are taken without a success flag.
    for (int i = 0; ok && i < texts.Count(); ++i)
        lens.lensNames.push_back(texts.GetValueAtIndex(i).AsString());

    // A focal length that is zero, negative, NaN or infinite leaves focalLength at its default.
    const double focal = exif.GetValue(Exif::kMetaDataFocalLengthKey).AsDouble(&ok);
    if (ok && std::isfinite(focal) && focal > 0.0)
        lens.focalLength = focal;

    const Value info = exif.GetValue(Exif::kMetaDataOrvoLensInfoKey);
    const ValueArray& values = info.AsValueArray(&ok);
    // Any count other than four leaves hasLensInfo at its default.
    if (ok && values.Count() == 4) {
        lens.hasLensInfo = true;
        // The loop stops at the first bad entry. For {24, 70, 2.8, 0}, hasLensInfo ends false, and
        // the earlier entries stay written in lensInfo.
        for (int i = 0; i < 4 && lens.hasLensInfo; ++i) {
            lens.lensInfo[i] = values.GetValueAtIndex(i).AsDouble(&ok);
            lens.hasLensInfo = ok && std::isfinite(lens.lensInfo[i]) && lens.lensInfo[i] > 0.0;
        }
    }
    return lens;
}

const Calibration::BodyFit* servedBodyOf(const CalibrationModule& module, const Exif& exif)
{
    const CalibrationModuleData* data = module.GetData();
    if (!data)
        return nullptr;
    // This uses the same bodyIdentifier as the converter's Body rows, so the lookup succeeds only
    // when both make/model pairs give one identifier.
    return data->module.findBody(
        Calibration::bodyIdentifier(text(exif, Exif::kMetaDataMakerKey), text(exif, Exif::kMetaDataModelKey)));
}

} // namespace Orvo
