/*
 * Helpers for the engine's parameter dictionaries. They store a QTransform as a nine-number array
 * and read it back, remove a key only when it holds a given value, and strip entries that belong
 * to inactive corrections or equal their defaults. They also tell which distortion type is active
 * and check keystoning points against the picture size. Every removeDefault* function takes its
 * dictionary by value and returns the trimmed copy. removeDefaultPropertiesFromDictionary chains
 * these functions, and each stage reads only its own correction's active flag before removing it.
 */
#include "engineHelpers/CEutils.h"

#include "Orvo/Corrections.h"
#include "Orvo/ImageIO.h"
#include "Orvo/ParameterKeys.h"
#include "utilsDll/logging.h"

#include <vector>

const Orvo::Dictionary& imageLoadOptions()
{
    // Built on first use and shared by every caller; the function-local static is initialised
    // once, even when several threads call at the same time.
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
    // A missing value, a value that is not an array, or fewer than nine numbers gives the identity
    // transform.
    if (!isArray || m.Count() < 9)
        return QTransform();
    // The array is read column by column (m11, m21, m31, m12, …). For example, a translation by
    // (5, 7) is stored as [1, 0, 5, 0, 1, 7, 0, 0, 1], and m[2] = 5 becomes m31.
    return QTransform(m[0].AsDouble(), m[3].AsDouble(), m[6].AsDouble(), m[1].AsDouble(), m[4].AsDouble(),
                      m[7].AsDouble(), m[2].AsDouble(), m[5].AsDouble(), m[8].AsDouble());
}

void setTransformToDictionary(Orvo::Dictionary& dictionary, const char* key, const QTransform& transform)
{
    Orvo::ValueArray m;
    // Writes in the same column order that getTransformFromDictionary reads, so the two
    // round-trip.
    for (double value : {transform.m11(), transform.m21(), transform.m31(), transform.m12(), transform.m22(),
                         transform.m32(), transform.m13(), transform.m23(), transform.m33()})
        m.Append(value);
    dictionary.SetValueForKey(key, m);
}

Orvo::Dictionary parametersWithoutHistogram(const Orvo::Dictionary& parameters)
{
    Orvo::Dictionary copy(parameters);
    // Only the copy has the histogram switched off; the caller's dictionary keeps its setting.
    copy.SetValueForKey(Orvo::Keys::kHistogramActive, false);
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
    // Both tests are needed. A value that cannot be read as an int must stay even when the number
    // returned for it happens to equal value.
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
    // Only an exact [0, 0, 1, 1] counts as the whole picture; a fifth element or 0.9999 keeps the
    // rect.
    if (!isArray || rect.Count() != 4)
        return false;
    const double whole[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        bool isNumber = false;
        // A non-numeric element fails the test even if its conversion equals the expected number.
        if (rect[i].AsDouble(&isNumber) != whole[i] || !isNumber)
            return false;
    }
    return true;
}

bool isDistortionOfType(const Orvo::Dictionary& parameters, const char* type)
{
    return flag(parameters, Orvo::Keys::kDistortionActive) && text(parameters, Orvo::Keys::kDistortionType) == type;
}

} // namespace

const Orvo::ValueArray& defaultKeystoningPointsClockwise()
{
    // Four x,y pairs in picture fractions: the corners of the centred half-size square, clockwise
    // from top left.
    static const Orvo::ValueArray points = pointArray({0.25, 0.25, 0.75, 0.25, 0.75, 0.75, 0.25, 0.75});
    return points;
}

const Orvo::ValueArray& defaultKeystoningPointsCounterClockwise()
{
    // Holds the same corners as the clockwise layout, in the opposite order, so the comparison in
    // removeDefaultKeystoningPropertiesFromDictionary matches either direction.
    static const Orvo::ValueArray points = pointArray({0.25, 0.25, 0.25, 0.75, 0.75, 0.75, 0.75, 0.25});
    return points;
}

const Orvo::ValueArray& defaultKeystoning8Points()
{
    // Eight x,y pairs, two on each side of the centred square.
    static const Orvo::ValueArray points = pointArray(
        {0.25, 0.375, 0.25, 0.625, 0.75, 0.625, 0.75, 0.375, 0.625, 0.75, 0.375, 0.75, 0.625, 0.25, 0.375, 0.25});
    return points;
}

Orvo::Dictionary removeDefaultDistortionPropertiesFromDictionary(Orvo::Dictionary dictionary)
{
    TRACE_SCOPE;
    // With distortion off, its intensity and type are dropped. The active flag itself is removed
    // in every case.
    if (!flag(dictionary, Orvo::Keys::kDistortionActive))
        removeKeys(dictionary, {Orvo::Keys::kDistortionIntensity, Orvo::Keys::kDistortionType});
    dictionary.RemoveValueForKey(Orvo::Keys::kDistortionActive);
    return dictionary;
}

Orvo::Dictionary removeDefaultAnamorphosisPropertiesFromDictionary(Orvo::Dictionary dictionary)
{
    TRACE_SCOPE;
    // With anamorphosis on, only the values equal to the defaults used here are dropped: radial
    // 150, horizontal 100 and vertical 0. With it off, all its settings go.
    if (flag(dictionary, Orvo::Keys::kAnamorphosisActive)) {
        removeKeyIfRealEquals(dictionary, Orvo::Keys::kAnamorphosisRadial, 150);
        removeKeyIfRealEquals(dictionary, Orvo::Keys::kAnamorphosisHorizontal, 100);
        removeKeyIfRealEquals(dictionary, Orvo::Keys::kAnamorphosisVertical, 0);
    } else {
        removeKeys(dictionary, {Orvo::Keys::kAnamorphosisType, Orvo::Keys::kAnamorphosisRadial,
                                Orvo::Keys::kAnamorphosisHorizontal, Orvo::Keys::kAnamorphosisVertical});
    }
    // These keys are removed whether or not anamorphosis is on.
    removeKeys(dictionary, {Orvo::Keys::kAnamorphosisActive, Orvo::Keys::kDistortionKeepRatio,
                            Orvo::Keys::kDistortionAnamorphosisKeepEntireImage});
    return dictionary;
}

Orvo::Dictionary removeDefaultCropPropertiesFromDictionary(Orvo::Dictionary dictionary)
{
    TRACE_SCOPE;
    if (!flag(dictionary, Orvo::Keys::kCropActive)) {
        removeKeys(dictionary, {Orvo::Keys::kCropRatio, Orvo::Keys::kCropRect, Orvo::Keys::kCropAuto});
    } else {
        // An active crop whose rect covers the whole picture, or whose rect is chosen
        // automatically, keeps no rect. For example, rect [0,0,1,1] with auto false loses the rect
        // here, loses ratio -1 on the next test, and then loses auto and ratio together because no
        // rect is left.
        if (isWholePictureRect(dictionary.GetValueForKey(Orvo::Keys::kCropRect))
            || flag(dictionary, Orvo::Keys::kCropAuto))
            dictionary.RemoveValueForKey(Orvo::Keys::kCropRect);
        if (qFuzzyCompare(dictionary.GetValueForKey(Orvo::Keys::kCropRatio).AsDouble(), -1.0))
            dictionary.RemoveValueForKey(Orvo::Keys::kCropRatio);
        const Orvo::Value& cropAuto = dictionary.GetValueForKey(Orvo::Keys::kCropAuto);
        // Runs after the rect and ratio removals, so HasKey sees what those two steps left.
        if (cropAuto.IsValid() && !cropAuto.AsBool() && !dictionary.HasKey(Orvo::Keys::kCropRect))
            removeKeys(dictionary, {Orvo::Keys::kCropAuto, Orvo::Keys::kCropRatio});
    }
    dictionary.RemoveValueForKey(Orvo::Keys::kCropActive);
    // Auto set to true is removed even after an active crop has kept its other keys.
    removeKeyIfFlagEquals(dictionary, Orvo::Keys::kCropAuto, true);
    return dictionary;
}

Orvo::Dictionary removeDefaultKeystoningPropertiesFromDictionary(Orvo::Dictionary dictionary)
{
    TRACE_SCOPE;
    // With keystoning off, all its settings are dropped.
    if (!flag(dictionary, Orvo::Keys::kKeystoningActive)) {
        removeKeys(dictionary, {Orvo::Keys::kKeystoningBlendingIntensity, Orvo::Keys::kKeystoningMode,
                                Orvo::Keys::kKeystoningUpDown, Orvo::Keys::kKeystoningLeftRight,
                                Orvo::Keys::kKeystoningHorizon, Orvo::Keys::kKeystoningScale,
                                Orvo::Keys::kKeystoningHVRatio, Orvo::Keys::kKeystoningKeepCenter,
                                Orvo::Keys::kKeystoningPoints});
    } else {
        // Each setting that equals its default is dropped separately. The comparisons are exact,
        // so 99.9 stays.
        removeKeyIfRealEquals(dictionary, Orvo::Keys::kKeystoningBlendingIntensity, 100);
        removeKeyIfFlagEquals(dictionary, Orvo::Keys::kKeystoningKeepCenter, true);
        removeKeyIfRealEquals(dictionary, Orvo::Keys::kKeystoningUpDown, 0);
        removeKeyIfRealEquals(dictionary, Orvo::Keys::kKeystoningLeftRight, 0);
        removeKeyIfRealEquals(dictionary, Orvo::Keys::kKeystoningHorizon, 0);
        removeKeyIfRealEquals(dictionary, Orvo::Keys::kKeystoningScale, 100);
        removeKeyIfRealEquals(dictionary, Orvo::Keys::kKeystoningHVRatio, 0);
        // Points have no meaning without a mode, so they are dropped when the mode text is empty.
        if (text(dictionary, Orvo::Keys::kKeystoningMode).empty())
            dictionary.RemoveValueForKey(Orvo::Keys::kKeystoningPoints);
        const Orvo::ValueArray& points = dictionary.GetValueForKey(Orvo::Keys::kKeystoningPoints).AsValueArray();
        // Points are compared with the three default layouts and dropped on an exact match.
        if (points == defaultKeystoningPointsClockwise() || points == defaultKeystoningPointsCounterClockwise()
            || points == defaultKeystoning8Points())
            dictionary.RemoveValueForKey(Orvo::Keys::kKeystoningPoints);
    }
    // The listed keys, kOutputImageMaxSize among them, are removed whether or not keystoning is
    // on.
    removeKeys(dictionary, {Orvo::Keys::kOutputImageMaxSize, Orvo::Keys::kKeystoningPreviousHomographyBackward,
                            Orvo::Keys::kKeystoningActive, Orvo::Keys::kKeystoningHorizonActive,
                            Orvo::Keys::kKeystoningMode, Orvo::Keys::kKeystoningKeepOriginalSize});
    removeKeyIfIntEquals(dictionary, Orvo::Keys::kIntensity, 100);
    return dictionary;
}

Orvo::Dictionary removeCustomPropertiesFromDictionary(Orvo::Dictionary dictionary)
{
    TRACE_SCOPE;
    removeKeys(dictionary, {Orvo::Keys::kKeystoningChangedByTool, Orvo::Keys::kKeystoningChangedBySlider,
                            Orvo::Keys::kHorizonChangedByTool, Orvo::Keys::kHorizonChangedBySlider});
    return dictionary;
}

Orvo::Dictionary removeDefaultPropertiesFromDictionary(Orvo::Dictionary dictionary)
{
    TRACE_SCOPE;
    // Each stage receives the previous stage's result; the ICC profile entry is removed last.
    dictionary = removeDefaultDistortionPropertiesFromDictionary(dictionary);
    dictionary = removeDefaultAnamorphosisPropertiesFromDictionary(dictionary);
    dictionary = removeDefaultCropPropertiesFromDictionary(dictionary);
    dictionary = removeDefaultKeystoningPropertiesFromDictionary(dictionary);
    dictionary = removeCustomPropertiesFromDictionary(dictionary);
    dictionary.RemoveValueForKey(Orvo::Keys::kOutputICCProfile);
    return dictionary;
}

bool isAutoDistortionActive(const Orvo::Dictionary& parameters)
{
    return isDistortionOfType(parameters, Orvo::Keys::kDistortionTypeAuto);
}

bool isBarrelDistortionActive(const Orvo::Dictionary& parameters)
{
    return isDistortionOfType(parameters, Orvo::Keys::kDistortionTypeBarrel);
}

bool isFisheyeDistortionActive(const Orvo::Dictionary& parameters)
{
    return isDistortionOfType(parameters, Orvo::Keys::kDistortionTypeFisheye);
}

bool isKeystoningConfigurationValid(const Orvo::Dictionary& parameters, const QSize& pictureSize)
{
    const std::string mode = text(parameters, Orvo::Keys::kKeystoningMode);
    const Orvo::Value& pointsValue = parameters.GetValueForKey(Orvo::Keys::kKeystoningPoints);
    // Nothing to check counts as valid: no mode, no points, or keystoning off.
    if (mode.empty() || !pointsValue.IsValid() || !flag(parameters, Orvo::Keys::kKeystoningActive))
        return true;

    const Orvo::ValueArray& points = pointsValue.AsValueArray();
    std::vector<double> pixels;
    pixels.reserve(points.Count());
    for (int i = 0; i < points.Count(); ++i)
        pixels.push_back(points[i].AsDouble() * (i % 2 == 0 ? pictureSize.width() : pictureSize.height()));

    // Any mode other than parallel or four-lines is checked as a rectangle.
    int tool = Orvo::Keystoning::kToolRectangle;
    if (mode == Orvo::Keys::kKeystoningModeParallel)
        tool = Orvo::Keystoning::kToolParallel;
    else if (mode == Orvo::Keys::kKeystoningModeFourLines)
        tool = Orvo::Keystoning::kToolFourLines;
    return Orvo::Keystoning::IsPointsConfigurationValid(tool, pixels);
}
