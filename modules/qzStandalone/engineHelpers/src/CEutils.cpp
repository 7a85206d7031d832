#include "engineHelpers/CEutils.h"

#include "Orvo/Corrections.h"
#include "Orvo/ImageIO.h"
#include "utilsDll/logging.h"

#include <vector>

const Orvo::Dictionary& imageLoadOptions()
{
    static const Orvo::Dictionary options = [] {
        Orvo::Dictionary built;
        built.SetValueForKey(Orvo::kImageLoadOptionEXIFData, true);
        built.SetValueForKey(Orvo::kImageLoadOptionEXIFMakerNote, true);
        built.SetValueForKey(Orvo::kImageLoadOptionXMPSidecar, true);
        return built;
    }();
    return options;
}

QTransform getTransformFromDictionary(const Orvo::Dictionary& dictionary, const char* key)
{
    bool isArray = false;
    const Orvo::ValueArray& m = dictionary.GetValueForKey(key).AsValueArray(&isArray);
    if (!isArray || m.Count() < 9)
        return QTransform();
    return QTransform(m[0].AsDouble(), m[3].AsDouble(), m[6].AsDouble(), m[1].AsDouble(), m[4].AsDouble(),
                      m[7].AsDouble(), m[2].AsDouble(), m[5].AsDouble(), m[8].AsDouble());
}

void setTransformToDictionary(Orvo::Dictionary& dictionary, const char* key, const QTransform& transform)
{
    Orvo::ValueArray m;
    for (double value : {transform.m11(), transform.m21(), transform.m31(), transform.m12(), transform.m22(),
                         transform.m32(), transform.m13(), transform.m23(), transform.m33()})
        m.Append(value);
    dictionary.SetValueForKey(key, m);
}

Orvo::Dictionary parametersWithoutHistogram(const Orvo::Dictionary& parameters)
{
    Orvo::Dictionary copy(parameters);
    copy.SetValueForKey("HistogramActive", false);
    return copy;
}

void copyValueIfPresent(Orvo::Dictionary& target, const Orvo::Dictionary& source, const char* key)
{
    const Orvo::Value& value = source.GetValueForKey(key);
    if (value.IsValid())
        target.SetValueForKey(key, value);
}

void removeKeyIfIntEquals(Orvo::Dictionary& dictionary, const char* key, int value)
{
    bool readable = false;
    if (dictionary.GetValueForKey(key).AsInt(&readable) == value && readable)
        dictionary.RemoveValueForKey(key);
}

void removeKeyIfRealEquals(Orvo::Dictionary& dictionary, const char* key, double value)
{
    bool readable = false;
    if (dictionary.GetValueForKey(key).AsDouble(&readable) == value && readable)
        dictionary.RemoveValueForKey(key);
}

void removeKeyIfFlagEquals(Orvo::Dictionary& dictionary, const char* key, bool value)
{
    bool readable = false;
    if (dictionary.GetValueForKey(key).AsBool(&readable) == value && readable)
        dictionary.RemoveValueForKey(key);
}

namespace {

Orvo::ValueArray pointArray(std::initializer_list<double> coordinates)
{
    Orvo::ValueArray array;
    for (double coordinate : coordinates)
        array.Append(coordinate);
    return array;
}

bool flag(const Orvo::Dictionary& dictionary, const char* key)
{
    return dictionary.GetValueForKey(key).AsBool();
}

std::string text(const Orvo::Dictionary& dictionary, const char* key)
{
    return dictionary.GetValueForKey(key).AsString();
}

void removeKeys(Orvo::Dictionary& dictionary, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        dictionary.RemoveValueForKey(key);
}

bool isWholePictureRect(const Orvo::Value& value)
{
    bool isArray = false;
    const Orvo::ValueArray& rect = value.AsValueArray(&isArray);
    if (!isArray || rect.Count() != 4)
        return false;
    const double whole[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        bool isNumber = false;
        if (rect[i].AsDouble(&isNumber) != whole[i] || !isNumber)
            return false;
    }
    return true;
}

bool isDistortionOfType(const Orvo::Dictionary& parameters, const char* type)
{
    return flag(parameters, "DistortionActive") && text(parameters, "DistortionType") == type;
}

} // namespace

const Orvo::ValueArray& defaultKeystoningPointsClockwise()
{
    static const Orvo::ValueArray points = pointArray({0.25, 0.25, 0.75, 0.25, 0.75, 0.75, 0.25, 0.75});
    return points;
}

const Orvo::ValueArray& defaultKeystoningPointsCounterClockwise()
{
    static const Orvo::ValueArray points = pointArray({0.25, 0.25, 0.25, 0.75, 0.75, 0.75, 0.75, 0.25});
    return points;
}

const Orvo::ValueArray& defaultKeystoning8Points()
{
    static const Orvo::ValueArray points = pointArray(
        {0.25, 0.375, 0.25, 0.625, 0.75, 0.625, 0.75, 0.375, 0.625, 0.75, 0.375, 0.75, 0.625, 0.25, 0.375, 0.25});
    return points;
}

Orvo::Dictionary removeDefaultDistortionPropertiesFromDictionary(Orvo::Dictionary dictionary)
{
    TRACE_SCOPE;
    if (!flag(dictionary, "DistortionActive"))
        removeKeys(dictionary, {"DistortionIntensity", "DistortionType"});
    dictionary.RemoveValueForKey("DistortionActive");
    return dictionary;
}

Orvo::Dictionary removeDefaultAnamorphosisPropertiesFromDictionary(Orvo::Dictionary dictionary)
{
    TRACE_SCOPE;
    if (flag(dictionary, "AnamorphosisActive")) {
        removeKeyIfRealEquals(dictionary, "AnamorphosisRadial", 150);
        removeKeyIfRealEquals(dictionary, "AnamorphosisHorizontal", 100);
        removeKeyIfRealEquals(dictionary, "AnamorphosisVertical", 0);
    } else {
        removeKeys(dictionary,
                   {"AnamorphosisType", "AnamorphosisRadial", "AnamorphosisHorizontal", "AnamorphosisVertical"});
    }
    removeKeys(dictionary, {"AnamorphosisActive", "DistortionKeepRatio", "DistortionAnamorphosisKeepEntireImage"});
    return dictionary;
}

Orvo::Dictionary removeDefaultCropPropertiesFromDictionary(Orvo::Dictionary dictionary)
{
    TRACE_SCOPE;
    if (!flag(dictionary, "CropActive")) {
        removeKeys(dictionary, {"CropRatio", "CropRect", "CropAuto"});
    } else {
        if (isWholePictureRect(dictionary.GetValueForKey("CropRect")) || flag(dictionary, "CropAuto"))
            dictionary.RemoveValueForKey("CropRect");
        if (qFuzzyCompare(dictionary.GetValueForKey("CropRatio").AsDouble(), -1.0))
            dictionary.RemoveValueForKey("CropRatio");
        const Orvo::Value& cropAuto = dictionary.GetValueForKey("CropAuto");
        if (cropAuto.IsValid() && !cropAuto.AsBool() && !dictionary.HasKey("CropRect"))
            removeKeys(dictionary, {"CropAuto", "CropRatio"});
    }
    dictionary.RemoveValueForKey("CropActive");
    removeKeyIfFlagEquals(dictionary, "CropAuto", true);
    return dictionary;
}

Orvo::Dictionary removeDefaultKeystoningPropertiesFromDictionary(Orvo::Dictionary dictionary)
{
    TRACE_SCOPE;
    if (!flag(dictionary, "KeystoningActive")) {
        removeKeys(dictionary, {"KeystoningBlendingIntensity", "KeystoningMode", "KeystoningUpDown",
                                "KeystoningLeftRight", "KeystoningHorizon", "KeystoningScale", "KeystoningHVRatio",
                                "KeystoningKeepCenter", "KeystoningPoints"});
    } else {
        removeKeyIfRealEquals(dictionary, "KeystoningBlendingIntensity", 100);
        removeKeyIfFlagEquals(dictionary, "KeystoningKeepCenter", true);
        removeKeyIfRealEquals(dictionary, "KeystoningUpDown", 0);
        removeKeyIfRealEquals(dictionary, "KeystoningLeftRight", 0);
        removeKeyIfRealEquals(dictionary, "KeystoningHorizon", 0);
        removeKeyIfRealEquals(dictionary, "KeystoningScale", 100);
        removeKeyIfRealEquals(dictionary, "KeystoningHVRatio", 0);
        if (text(dictionary, "KeystoningMode").empty())
            dictionary.RemoveValueForKey("KeystoningPoints");
        const Orvo::ValueArray& points = dictionary.GetValueForKey("KeystoningPoints").AsValueArray();
        if (points == defaultKeystoningPointsClockwise() || points == defaultKeystoningPointsCounterClockwise()
            || points == defaultKeystoning8Points())
            dictionary.RemoveValueForKey("KeystoningPoints");
    }
    removeKeys(dictionary, {"OutputImageMaxSize", "KeystoningPreviousHomographyBackward", "KeystoningActive",
                            "KeystoningHorizonActive", "KeystoningMode", "KeystoningKeepOriginalSize"});
    removeKeyIfIntEquals(dictionary, "Intensity", 100);
    return dictionary;
}

Orvo::Dictionary removeCustomPropertiesFromDictionary(Orvo::Dictionary dictionary)
{
    TRACE_SCOPE;
    removeKeys(dictionary, {"KeystoningChangedByTool", "KeystoningChangedBySlider", "HorizonChangedByTool",
                            "HorizonChangedBySlider"});
    return dictionary;
}

Orvo::Dictionary removeDefaultPropertiesFromDictionary(Orvo::Dictionary dictionary)
{
    TRACE_SCOPE;
    dictionary = removeDefaultDistortionPropertiesFromDictionary(dictionary);
    dictionary = removeDefaultAnamorphosisPropertiesFromDictionary(dictionary);
    dictionary = removeDefaultCropPropertiesFromDictionary(dictionary);
    dictionary = removeDefaultKeystoningPropertiesFromDictionary(dictionary);
    dictionary = removeCustomPropertiesFromDictionary(dictionary);
    dictionary.RemoveValueForKey("OutputICCProfile");
    return dictionary;
}

bool isAutoDistortionActive(const Orvo::Dictionary& parameters)
{
    return isDistortionOfType(parameters, "Auto");
}

bool isBarrelDistortionActive(const Orvo::Dictionary& parameters)
{
    return isDistortionOfType(parameters, "Barrel");
}

bool isFisheyeDistortionActive(const Orvo::Dictionary& parameters)
{
    return isDistortionOfType(parameters, "Fisheye");
}

bool isKeystoningConfigurationValid(const Orvo::Dictionary& parameters, const QSize& pictureSize)
{
    const std::string mode = text(parameters, "KeystoningMode");
    const Orvo::Value& pointsValue = parameters.GetValueForKey("KeystoningPoints");
    if (mode.empty() || !pointsValue.IsValid() || !flag(parameters, "KeystoningActive"))
        return true;

    const Orvo::ValueArray& points = pointsValue.AsValueArray();
    std::vector<double> pixels;
    pixels.reserve(points.Count());
    for (int i = 0; i < points.Count(); ++i)
        pixels.push_back(points[i].AsDouble() * (i % 2 == 0 ? pictureSize.width() : pictureSize.height()));

    int tool = Orvo::Keystoning::kToolRectangle;
    if (mode == "Parallel")
        tool = Orvo::Keystoning::kToolParallel;
    else if (mode == "FourLines")
        tool = Orvo::Keystoning::kToolFourLines;
    return Orvo::Keystoning::IsPointsConfigurationValid(tool, pixels);
}
