// Dictionary values, the reduction of parameter sets to what differs from
// the defaults, parameter tests, texts and the pixel conversion.

#include "dictionaryTestSupport.h"
#include "engineHelpers/CEutils.h"
#include "recordingLogger.h"
#include "testPictures.h"
#include "utilsDll/logging.h"

#include "Orvo/PixelData.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// Tests the engine-helper functions. These cover the reductions that strip parameter keys left at
// their defaults, the helpers that remove or copy a single key, how transforms are stored, the
// distortion and keystoning checks, texts, the conversion of engine pixel blocks to QImage, lens
// and XMP metadata, bit-depth detection and EXIF-driven thumbnail rotation. Data-driven tests
// build dictionaries with dictionaryOf and realArray and compare the result of keysOf against key
// lists written in alphabetical order. Tests that check logged assertion lines point g_logger at
// the member RecordingLogger, and cleanup detaches it again. Pictures are written into a temporary
// folder that is kept for the whole run. The metatype declarations let Dictionary and Value be
// used as test-data columns.
Q_DECLARE_METATYPE(Orvo::Dictionary)
Q_DECLARE_METATYPE(Orvo::Value)

using Reduction = std::function<Orvo::Dictionary(Orvo::Dictionary)>;

namespace {

// Maps a row's text to its reduction. QMap::value returns an empty std::function for a name that
// is not in the map.
Reduction reductionNamed(const QString& name)
{
    // Static, so the map is built once, on first use.
    static const QMap<QString, Reduction> reductions = {
        {"crop", removeDefaultCropPropertiesFromDictionary},
        {"keystoning", removeDefaultKeystoningPropertiesFromDictionary},
        {"volume", removeDefaultAnamorphosisPropertiesFromDictionary},
        {"distortion", removeDefaultDistortionPropertiesFromDictionary},
        {"custom", removeCustomPropertiesFromDictionary},
        {"all", removeDefaultPropertiesFromDictionary},
    };
    return reductions.value(name);
}

// Eight reals read as four x,y corners of the centre square: (0.25,0.25), (0.25,0.75),
// (0.75,0.75), (0.75,0.25). With these points and keystoningAtDefaults, the keystoning reduction
// leaves nothing.
Orvo::ValueArray counterClockwisePoints()
{
    return realArray({0.25, 0.25, 0.25, 0.75, 0.75, 0.75, 0.75, 0.25});
}

// Every key here counts as a default for the keystoning reduction, as the "keystoning at its
// defaults" row shows. The "all" rows build on this set.
Orvo::Dictionary keystoningAtDefaults()
{
    return dictionaryOf({{"KeystoningActive", true},
                         {"KeystoningBlendingIntensity", 100},
                         {"KeystoningKeepCenter", true},
                         {"KeystoningUpDown", 0},
                         {"KeystoningLeftRight", 0},
                         {"KeystoningHorizon", 0.0},
                         {"KeystoningScale", 100},
                         {"KeystoningHVRatio", 0},
                         {"KeystoningMode", "Rectangle"},
                         {"OutputImageMaxSize", 120.0},
                         {"KeystoningHorizonActive", false},
                         {"KeystoningKeepOriginalSize", false},
                         {"Intensity", 100}});
}

// Takes the dictionary by value, so the caller's copy is left unchanged and calls can be nested,
// as in with(with(...)).
Orvo::Dictionary with(Orvo::Dictionary dictionary, const char* key, const Orvo::Value& value)
{
    dictionary.SetValueForKey(key, value);
    return dictionary;
}

} // namespace

// Builds a 64×48 8-bit RGB image whose EXIF holds only the given lens info. The caller frees it
// with Release.
Orvo::Image* imageWithLensInfo(const Orvo::Value& lensInfo)
{
    Orvo::Image* image = new Orvo::Image(nullptr, Orvo::PixelFormat(Orvo::kPixelTypeRGB, 3, 8), 64, 48, 64, 48);
    image->GetExif()->SetValue(Orvo::Exif::kMetaDataOrvoLensInfoKey, lensInfo);
    return image;
}

class TestCEutils : public QObject
{
    Q_OBJECT

    RecordingLogger m_logger;
    // QTemporaryDir removes the folder and every picture written into it when the test object is
    // destroyed.
    QTemporaryDir m_folder;

private slots:
    void init() { m_logger.takeLines(); }
    // Detaches the logger, so a test sees logged lines only when it sets g_logger itself.
    void cleanup() { g_logger = nullptr; }

    void reductionsKeepOnlyWhatDiffersFromTheDefaults_data()
    {
        QTest::addColumn<QString>("reduction");
        QTest::addColumn<Orvo::Dictionary>("parameters");
        QTest::addColumn<QStringList>("remaining");

        // Differs from the whole-picture rectangle {0, 0, 1, 1} only in its first value.
        const Orvo::Value partialRect = realArray({0.1, 0, 1, 1});
        // When CropActive is false, every crop key is dropped, even a ratio of 1.5 and a partial
        // rectangle.
        QTest::newRow("crop off drops every crop key")
            << "crop"
            << dictionaryOf({{"CropActive", false}, {"CropRatio", 1.5}, {"CropRect", partialRect}, {"CropAuto", false}})
            << QStringList();
        // The whole rectangle, manual mode and the free ratio -1 are all defaults, so even
        // CropActive true is dropped.
        QTest::newRow("whole-picture manual crop with free ratio")
            << "crop"
            << dictionaryOf({{"CropActive", true},
                             {"CropRect", realArray({0, 0, 1, 1})},
                             {"CropAuto", false},
                             {"CropRatio", -1.0}})
            << QStringList();
        // CropActive true and ratio -1 are dropped, while CropAuto false and the partial rectangle
        // stay.
        QTest::newRow("partial manual crop keeps its rectangle")
            << "crop"
            << dictionaryOf({{"CropActive", true}, {"CropRect", partialRect}, {"CropAuto", false}, {"CropRatio", -1.0}})
            << QStringList({"CropAuto", "CropRect"});
        // With automatic crop, the rectangle and CropAuto true are dropped, and the ratio 1.5,
        // which differs from -1, stays.
        QTest::newRow("automatic crop drops the rectangle")
            << "crop"
            << dictionaryOf({{"CropActive", true}, {"CropRect", partialRect}, {"CropAuto", true}, {"CropRatio", 1.5}})
            << QStringList({"CropRatio"});
        // -1.0000000000001 is 1e-13 away from -1 and counts as equal, so CropRatio is dropped just
        // as in the row above.
        QTest::newRow("free ratio within the fuzzy tolerance")
            << "crop"
            << dictionaryOf({{"CropActive", true}, {"CropRect", partialRect}, {"CropAuto", false},
                             {"CropRatio", -1.0000000000001}})
            << QStringList({"CropAuto", "CropRect"});

        QTest::newRow("keystoning at its defaults")
            << "keystoning" << with(keystoningAtDefaults(), "KeystoningPoints", counterClockwisePoints())
            << QStringList();
        QTest::newRow("keystoning with moved points keeps them")
            << "keystoning"
            << with(keystoningAtDefaults(), "KeystoningPoints", realArray({0.2, 0.25, 0.25, 0.75, 0.75, 0.75, 0.75, 0.25}))
            << QStringList({"KeystoningPoints"});
        // An empty mode counts as no tool, so moved points are dropped too.
        QTest::newRow("keystoning without a tool drops its points")
            << "keystoning"
            << with(with(keystoningAtDefaults(), "KeystoningMode", ""), "KeystoningPoints",
                    realArray({0.2, 0.25, 0.25, 0.75, 0.75, 0.75, 0.75, 0.25}))
            << QStringList();
        // Unlike the crop ratio, a scale only 0.0001 above 100 is kept, so this value is compared
        // without tolerance.
        QTest::newRow("keystoning scale compared exactly")
            << "keystoning" << with(keystoningAtDefaults(), "KeystoningScale", 100.0001)
            << QStringList({"KeystoningScale"});
        // With KeystoningActive false, even a changed UpDown of 30 is removed.
        QTest::newRow("keystoning off drops every keystoning key")
            << "keystoning"
            << with(with(keystoningAtDefaults(), "KeystoningActive", false), "KeystoningUpDown", 30)
            << QStringList();

        // The Cylindrical type stays even though all amounts are at their defaults. The two
        // Distortion keys listed here are dropped by this reduction as well.
        QTest::newRow("volume at its defaults keeps its kind")
            << "volume"
            << dictionaryOf({{"AnamorphosisActive", true}, {"AnamorphosisType", "Cylindrical"},
                             {"AnamorphosisRadial", 150}, {"AnamorphosisHorizontal", 100},
                             {"AnamorphosisVertical", 0}, {"DistortionKeepRatio", false},
                             {"DistortionAnamorphosisKeepEntireImage", true}})
            << QStringList({"AnamorphosisType"});
        // Radial 120 differs from the 150 the row above drops, so it stays alongside the type.
        QTest::newRow("volume with a changed amount")
            << "volume"
            << dictionaryOf({{"AnamorphosisActive", true}, {"AnamorphosisType", "Spherical"},
                             {"AnamorphosisRadial", 120}})
            << QStringList({"AnamorphosisRadial", "AnamorphosisType"});
        QTest::newRow("volume off")
            << "volume"
            << dictionaryOf({{"AnamorphosisActive", false}, {"AnamorphosisType", "Spherical"},
                             {"AnamorphosisRadial", 120}})
            << QStringList();

        // DistortionActive true is dropped, while type and intensity stay.
        QTest::newRow("distortion on keeps kind and strength")
            << "distortion"
            << dictionaryOf({{"DistortionActive", true}, {"DistortionType", "Auto"}, {"DistortionIntensity", 50}})
            << QStringList({"DistortionIntensity", "DistortionType"});
        QTest::newRow("distortion off")
            << "distortion"
            << dictionaryOf({{"DistortionActive", false}, {"DistortionType", "Auto"}, {"DistortionIntensity", 50}})
            << QStringList();

        // The four ...ChangedBy... keys go whatever their value, and unrelated keys such as
        // "Other" stay.
        QTest::newRow("statistics keys")
            << "custom"
            << dictionaryOf({{"KeystoningChangedByTool", true}, {"KeystoningChangedBySlider", true},
                             {"HorizonChangedByTool", true}, {"HorizonChangedBySlider", true}, {"Other", 1}})
            << QStringList({"Other"});

        // Keystoning defaults plus every other correction switched off, CropAuto true, ratio -1,
        // an sRGB output profile and a statistics key. The "all" reduction treats all of them as
        // defaults.
        Orvo::Dictionary untouchedPicture = keystoningAtDefaults();
        untouchedPicture.AddEntriesFromDictionary(dictionaryOf({{"DistortionActive", false},
                                                                {"AnamorphosisActive", false},
                                                                {"CropActive", false},
                                                                {"CropAuto", true},
                                                                {"CropRatio", -1},
                                                                {"OutputICCProfile", "sRGB"},
                                                                {"KeystoningChangedByTool", false}}));
        QTest::newRow("a picture without corrections reduces to nothing") << "all" << untouchedPicture << QStringList();
        // Any OutputRotation other than the defaults above, here 1, survives the combined
        // reduction.
        QTest::newRow("rotation stays")
            << "all" << with(untouchedPicture, "OutputRotation", 1) << QStringList({"OutputRotation"});
    }

    void reductionsKeepOnlyWhatDiffersFromTheDefaults()
    {
        QFETCH(QString, reduction);
        QFETCH(Orvo::Dictionary, parameters);
        QFETCH(QStringList, remaining);
        QCOMPARE(keysOf(reductionNamed(reduction)(parameters)), remaining);
    }

    void keyRemovalComparesTheValueAsAsked()
    {
        Orvo::Dictionary parameters =
            dictionaryOf({{"Int", 100}, {"Real", 100.5}, {"Flag", true}, {"Text", "100"}});
        // In this first round no value matches: 100 is not 99, 100.5 is not 100, and true is not
        // false, so all four keys remain.
        removeKeyIfIntEquals(parameters, "Int", 99);
        removeKeyIfRealEquals(parameters, "Real", 100);
        removeKeyIfFlagEquals(parameters, "Flag", false);
        removeKeyIfIntEquals(parameters, "Text", 0); // a text is no number
        QCOMPARE(keysOf(parameters), QStringList({"Flag", "Int", "Real", "Text"}));

        // Matching type and value remove Int, Real and Flag, which leaves only Text.
        removeKeyIfIntEquals(parameters, "Int", 100);
        removeKeyIfRealEquals(parameters, "Real", 100.5);
        removeKeyIfFlagEquals(parameters, "Flag", true);
        QCOMPARE(keysOf(parameters), QStringList({"Text"}));
    }

    void copyValueIfPresentLeavesTheTargetWithoutSource()
    {
        Orvo::Dictionary target = dictionaryOf({{"Kept", 1}});
        copyValueIfPresent(target, dictionaryOf({{"Copied", 2}}), "Copied");
        // An empty source leaves the existing "Kept" value as it was, neither removed nor
        // overwritten.
        copyValueIfPresent(target, Orvo::Dictionary(), "Kept");
        QCOMPARE(target, dictionaryOf({{"Kept", 1}, {"Copied", 2}}));
    }

    void transformsTravelColumnByColumn()
    {
        // The QTransform arguments fill m11..m33 row by row with 1..9.
        const QTransform transform(1, 2, 3, 4, 5, 6, 7, 8, 9);
        Orvo::Dictionary dictionary;
        setTransformToDictionary(dictionary, "Homography", transform);
        // The array holds the columns in turn: m11, m21, m31 = 1, 4, 7, then 2, 5, 8 and 3, 6, 9.
        QCOMPARE(dictionary.GetValueForKey("Homography").AsValueArray(), realArray({1, 4, 7, 2, 5, 8, 3, 6, 9}));
        QCOMPARE(getTransformFromDictionary(dictionary, "Homography"), transform);

        // Eight values, one short of nine, give the identity instead of a partial matrix, and so
        // does a missing key.
        dictionary.SetValueForKey("Short", realArray({2, 0, 0, 0, 2, 0, 0, 0}));
        QVERIFY(getTransformFromDictionary(dictionary, "Short").isIdentity());
        QVERIFY(getTransformFromDictionary(dictionary, "Missing").isIdentity());
    }

    void renderDictionariesAskForNoHistogram()
    {
        const Orvo::Dictionary parameters = dictionaryOf({{"HistogramActive", true}, {"CropActive", true}});
        // Only HistogramActive is forced to false in the returned dictionary; other keys, such as
        // CropActive, pass through unchanged.
        const Orvo::Dictionary render = parametersWithoutHistogram(parameters);
        QCOMPARE(render.GetValueForKey("HistogramActive"), Orvo::Value(false));
        QCOMPARE(render.GetValueForKey("CropActive"), Orvo::Value(true));
    }

    void distortionKindTests_data()
    {
        QTest::addColumn<Orvo::Dictionary>("parameters");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("barrel");
        QTest::addColumn<bool>("fisheye");
        // Each test is true only for its own type while distortion is active.
        QTest::newRow("auto") << dictionaryOf({{"DistortionActive", true}, {"DistortionType", "Auto"}}) << true
                              << false << false;
        QTest::newRow("barrel") << dictionaryOf({{"DistortionActive", true}, {"DistortionType", "Barrel"}}) << false
                                << true << false;
        QTest::newRow("fisheye") << dictionaryOf({{"DistortionActive", true}, {"DistortionType", "Fisheye"}})
                                 << false << false << true;
        QTest::newRow("switched off") << dictionaryOf({{"DistortionActive", false}, {"DistortionType", "Auto"}})
                                      << false << false << false;
        // "auto" in lower case matches none of the tests, so the type text is compared
        // case-sensitively.
        QTest::newRow("other letter case") << dictionaryOf({{"DistortionActive", true}, {"DistortionType", "auto"}})
                                           << false << false << false;
    }

    void distortionKindTests()
    {
        QFETCH(Orvo::Dictionary, parameters);
        QFETCH(bool, automatic);
        QFETCH(bool, barrel);
        QFETCH(bool, fisheye);
        QCOMPARE(isAutoDistortionActive(parameters), automatic);
        QCOMPARE(isBarrelDistortionActive(parameters), barrel);
        QCOMPARE(isFisheyeDistortionActive(parameters), fisheye);
    }

    void keystoningWithoutPointCorrectionIsAlwaysValid_data()
    {
        QTest::addColumn<Orvo::Dictionary>("parameters");
        // All four corners lie on one point, which would fail any shape check, so the following
        // rows pass only because no point check is made.
        const Orvo::Value degenerate = realArray({0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5});
        QTest::newRow("no mode") << dictionaryOf({{"KeystoningActive", true}, {"KeystoningPoints", degenerate}});
        QTest::newRow("empty mode") << dictionaryOf(
            {{"KeystoningActive", true}, {"KeystoningMode", ""}, {"KeystoningPoints", degenerate}});
        QTest::newRow("no points") << dictionaryOf({{"KeystoningActive", true}, {"KeystoningMode", "Rectangle"}});
        QTest::newRow("switched off") << dictionaryOf(
            {{"KeystoningActive", false}, {"KeystoningMode", "Rectangle"}, {"KeystoningPoints", degenerate}});
    }

    void keystoningWithoutPointCorrectionIsAlwaysValid()
    {
        QFETCH(Orvo::Dictionary, parameters);
        // The rows here never reach the point check, so the picture size given here does not
        // decide their result.
        QVERIFY(isKeystoningConfigurationValid(parameters, QSize(4000, 3000)));
    }

    // The mode text chooses the tool whose check the points must pass.
    void keystoningPointsAreCheckedByTheirTool_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<Orvo::Value>("points");
        QTest::addColumn<bool>("valid");
        // Corners (0.25,0.25), (0.25,0.75), (0.75,0.75), (0.75,0.25), the same points as
        // counterClockwisePoints.
        const Orvo::Value square = realArray({0.25, 0.25, 0.25, 0.75, 0.75, 0.75, 0.75, 0.25});
        // As a rectangle it folds over itself; as two lines, they cross.
        const Orvo::Value crossed = realArray({0.25, 0.25, 0.75, 0.75, 0.25, 0.75, 0.75, 0.25});
        // Corners in the other winding: a mirrored rectangle, but two fine lines.
        const Orvo::Value clockwise = Orvo::Value(defaultKeystoningPointsClockwise());
        QTest::newRow("rectangle") << "Rectangle" << square << true;
        QTest::newRow("mirrored rectangle") << "Rectangle" << clockwise << false;
        QTest::newRow("folded rectangle") << "Rectangle" << crossed << false;
        QTest::newRow("two parallel lines") << "Parallel" << clockwise << true;
        QTest::newRow("two crossing lines") << "Parallel" << crossed << false;
        // Eight reals are only four points, and FourLines rejects them; the row below passes it
        // the eight-point default.
        QTest::newRow("four lines need eight points") << "FourLines" << square << false;
        QTest::newRow("four lines") << "FourLines" << Orvo::Value(defaultKeystoning8Points()) << true;
        // A mode text that is not recognised is checked like Rectangle: the square passes and the
        // other winding fails.
        QTest::newRow("another mode checks a rectangle") << "Other" << square << true;
        QTest::newRow("another mode checks no lines") << "Other" << clockwise << false;
    }

    void keystoningPointsAreCheckedByTheirTool()
    {
        QFETCH(QString, mode);
        QFETCH(Orvo::Value, points);
        QFETCH(bool, valid);
        const Orvo::Dictionary parameters = dictionaryOf(
            {{"KeystoningActive", true}, {"KeystoningMode", mode.toUtf8().constData()}, {"KeystoningPoints", points}});
        QCOMPARE(isKeystoningConfigurationValid(parameters, QSize(4000, 3000)), valid);
    }

    void megapixelsHaveOneDecimal()
    {
        // 4288 × 2848 = 12,212,224 pixels, which is 12.2 megapixels with one decimal.
        QCOMPARE(megapixelsString(4288, 2848), QString("12.2"));
        // 50000 × 50000 = 2.5e9, which lies beyond the 32-bit int range, so "2500.0" shows the
        // product does not wrap.
        QCOMPARE(megapixelsString(50000, 50000), QString("2500.0"));
        QCOMPARE(megapixelsString(0, 100), QString("0.0"));
    }

    void fileFormatNames()
    {
        // Attaches the logger so that the assertion line for an unknown format can be counted.
        g_logger = &m_logger;
        QCOMPARE(fileFormatName(Orvo::kFileFormatJPEG), QString("JPG"));
        QCOMPARE(fileFormatName(Orvo::kFileFormatTIFF), QString("TIFF"));
        QCOMPARE(fileFormatName(Orvo::kFileFormatNEF), QString("RAW"));
        QVERIFY(m_logger.takeLines().isEmpty());

        // An unknown format gives an empty name and exactly one error line that names the source
        // file of the check.
        QCOMPARE(fileFormatName(Orvo::kFileFormatUnknown), QString());
        const QStringList lines = m_logger.takeLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(
            "E ASSERT_X_RETURN_VALUE in modules/qzStandalone/engineHelpers/src/CEutilsPictures.cpp "));
    }

    void renderedPixelsBecomeAQtImageWithoutACopy()
    {
        // A 3×2 block of interleaved 8-bit RGB, three bytes per pixel.
        PixelDataPtr pixels = makePixelDataPtr(
            Orvo::PixelData::Create(Orvo::kSampleTypeUInt8, Orvo::kSampleLayoutRGBInterleaved, 3, 2));
        QVERIFY(pixels && !pixels->IsInvalid());
        unsigned char* secondRow = pixels->Row(1);
        // Row(1) points at the start of the second row, so bytes 3 to 5 belong to pixel x = 1.
        secondRow[3] = 10; // pixel (1, 1): R, G, B
        secondRow[4] = 20;
        secondRow[5] = 30;
        const uchar* buffer = static_cast<const uchar*>(pixels->Buffer());
        const int stride = static_cast<int>(pixels->Stride());

        const QImage image = pixelDataToQImage(pixels);
        QCOMPARE(image.format(), QImage::Format_RGB888);
        QCOMPARE(image.size(), QSize(3, 2));
        QCOMPARE(image.bytesPerLine(), stride);
        // The same address and stride show that the QImage wraps the block's own memory instead of
        // copying it.
        QCOMPARE(image.constBits(), buffer);

        // The image keeps the block: it still reads the pixels once the last
        // other holder is gone (the sanitizer build sees a freed block).
        const std::weak_ptr<Orvo::PixelData> watched = pixels;
        // Drops the test's own reference, leaving the image as the only holder.
        pixels.reset();
        QVERIFY(!watched.expired());
        QCOMPARE(image.pixel(1, 1), qRgb(10, 20, 30));
        {
            // A copy of the QImage shares its data, and destroying that copy must not release the
            // block the original still uses.
            const QImage held = image;
        }
        QVERIFY(!watched.expired());
    }

    void theImageReleasesTheBlockWhenItGoes()
    {
        std::weak_ptr<Orvo::PixelData> watched;
        {
            const PixelDataPtr pixels = makePixelDataPtr(
                Orvo::PixelData::Create(Orvo::kSampleTypeUInt8, Orvo::kSampleLayoutRGBInterleaved, 4, 4));
            watched = pixels;
            const QImage image = pixelDataToQImage(pixels);
            QVERIFY(!image.isNull());
        }
        // Once both the pointer and the image have left scope, the block is freed, so the image
        // gives up its hold when it is destroyed.
        QVERIFY(watched.expired());
    }

    void sixteenBitPixelsAreShownAtEightBits_data()
    {
        QTest::addColumn<int>("sampleType");
        QTest::newRow("16-bit") << int(Orvo::kSampleTypeUInt16);
        QTest::newRow("16-bit from the host") << int(Orvo::kSampleTypeUInt16Host);
    }

    void sixteenBitPixelsAreShownAtEightBits()
    {
        QFETCH(int, sampleType);
        const PixelDataPtr pixels =
            makePixelDataPtr(Orvo::PixelData::Create(sampleType, Orvo::kSampleLayoutRGBInterleaved, 3, 2));
        // 16-bit samples, three per pixel, so pixel x = 2 starts at index 6.
        quint16* secondRow = reinterpret_cast<quint16*>(pixels->Row(1));
        // Pixel (2, 1): full, nothing, and the 16-bit value nearest to 8-bit 128.
        secondRow[6] = 65535;
        secondRow[7] = 0;
        // 128 × 257 = 32896 is the exact 16-bit form of 128, and 32996 / 257 ≈ 128.4 still maps to
        // 128.
        secondRow[8] = 128 * 257 + 100;
        // Pixel (0, 1): just below and above the middle between 8-bit 0 and 1.
        secondRow[0] = 128;
        secondRow[1] = 129;
        secondRow[2] = 257;

        const QImage image = pixelDataToQImage(pixels);
        QCOMPARE(image.format(), QImage::Format_RGB888);
        QCOMPARE(image.size(), QSize(3, 2));
        // 65535 / 257 = 255 and 0 stays 0.
        QCOMPARE(image.pixel(2, 1), qRgb(255, 0, 128));
        // 128/257 ≈ 0.498 rounds to 0, 129/257 ≈ 0.502 rounds to 1, and 257 gives 1. Dropping the
        // low byte would give 0, 0, 1, so the conversion rounds to the nearest value.
        QCOMPARE(image.pixel(0, 1), qRgb(0, 1, 1));
    }

    void pixelsThatCannotBeShownGiveANullImage()
    {
        g_logger = &m_logger;
        const PixelDataPtr gray = makePixelDataPtr(
            Orvo::PixelData::Create(Orvo::kSampleTypeUInt8, Orvo::kSampleLayoutGray, 2, 2));
        // A gray layout cannot be shown, and a null pointer cannot either; each gives a null image
        // and one logged assertion line.
        QVERIFY(pixelDataToQImage(gray).isNull());
        QVERIFY(pixelDataToQImage(PixelDataPtr()).isNull());
        const QStringList lines = m_logger.takeLines();
        QCOMPARE(lines.size(), 2);
        for (const QString& line : lines)
            QVERIFY(line.startsWith("E ASSERT_X_RETURN_VALUE in "));
    }

    void lensDescriptions_data()
    {
        QTest::addColumn<Orvo::Value>("lensInfo");
        QTest::addColumn<QString>("description");
        // Four values give minimum and maximum focal length, then minimum and maximum aperture,
        // each with one decimal.
        QTest::newRow("zoom lens") << Orvo::Value(realArray({24, 70, 2.8, 4})) << "24.0-70.0 mm f/2.8-4.0";
        // A pair of zeros removes its part of the text, as this row and the next one show.
        QTest::newRow("apertures only") << Orvo::Value(realArray({0, 0, 2.8, 2.8})) << "2.8-2.8";
        QTest::newRow("focal lengths only") << Orvo::Value(realArray({50, 50, 0, 0})) << "50.0-50.0 mm f";
        // Fewer than four values, or no value at all, give an empty description.
        QTest::newRow("three values") << Orvo::Value(realArray({24, 70, 2.8})) << QString();
        QTest::newRow("no lens information") << Orvo::Value() << QString();
    }

    void lensDescriptions()
    {
        QFETCH(Orvo::Value, lensInfo);
        QFETCH(QString, description);
        Orvo::Image* image = imageWithLensInfo(lensInfo);
        QCOMPARE(getExifLensDescription(image), description);
        image->Release();
        // A null image gives empty texts for lens and maker.
        QCOMPARE(getExifLensDescription(nullptr), QString());
        QCOMPARE(getExifMaker(nullptr), QString());
    }

    void hostXmpBecomesMetadata_data()
    {
        QTest::addColumn<QString>("xmp");
        QTest::addColumn<QString>("key");
        QTest::addColumn<Orvo::Value>("value");
        // Rationals are divided: 245/10 gives 24.5, 28/10 gives 2.8 and 3000/1 gives 3000.
        QTest::newRow("focal length") << "<exif:FocalLength>245/10</exif:FocalLength>"
                                      << Orvo::Exif::kMetaDataFocalLengthKey << Orvo::Value(24.5);
        QTest::newRow("aperture") << "<exif:FNumber>28/10</exif:FNumber>" << Orvo::Exif::kMetaDataApertureKey
                                  << Orvo::Value(2.8);
        // The maker text runs from the first opening tag to the last closing tag, so with two tags
        // it keeps the text between them.
        QTest::newRow("maker, greedy") << "<tiff:Make>A</tiff:Make> <tiff:Make>B</tiff:Make>"
                                       << Orvo::Exif::kMetaDataMakerKey
                                       << Orvo::Value("A</tiff:Make> <tiff:Make>B");
        QTest::newRow("model") << "<tiff:Model>Body 5</tiff:Model>" << Orvo::Exif::kMetaDataModelKey
                               << Orvo::Value("Body 5");
        QTest::newRow("focal plane resolution")
            << "<exif:FocalPlaneXResolution>3000/1</exif:FocalPlaneXResolution>"
            << Orvo::Exif::kMetaDataExifFocalPlaneXResolutionKey << Orvo::Value(3000.0);
        QTest::newRow("focal plane unit") << "<exif:FocalPlaneResolutionUnit>3</exif:FocalPlaneResolutionUnit>"
                                          << Orvo::Exif::kMetaDataExifFocalPlaneResolutionUnitKey << Orvo::Value(3);
        QTest::newRow("35 mm focal length") << "<exif:FocalLengthIn35mmFilm>28</exif:FocalLengthIn35mmFilm>"
                                            << Orvo::Exif::kMetaDataExifFocalLengthIn35mmFilmKey << Orvo::Value(28);
        // A zero denominator gives no value.
        QTest::newRow("a quotient without denominator")
            << "<exif:FocalLength>245/0</exif:FocalLength>" << Orvo::Exif::kMetaDataFocalLengthKey << Orvo::Value();
        // 99999999999 exceeds the 32-bit int range and gives no value.
        QTest::newRow("a number too large")
            << "<exif:FocalLengthIn35mmFilm>99999999999</exif:FocalLengthIn35mmFilm>"
            << Orvo::Exif::kMetaDataExifFocalLengthIn35mmFilmKey << Orvo::Value();
    }

    void hostXmpBecomesMetadata()
    {
        QFETCH(QString, xmp);
        QFETCH(QString, key);
        QFETCH(Orvo::Value, value);
        // Built from XMP text alone, without ICC bytes.
        const ExifHolder holder(xmp, QByteArray());
        const Orvo::Value read = holder.exif()->GetValue(key.toStdString());
        QCOMPARE(read.IsValid(), value.IsValid());
        // Numbers are compared as doubles, so an int 28 and a real 28.0 match, while strings are
        // compared as they are.
        if (value.IsValid())
            QCOMPARE(read.GetType() == Orvo::Value::kTypeString ? read : Orvo::Value(read.AsDouble()),
                     value.GetType() == Orvo::Value::kTypeString ? value : Orvo::Value(value.AsDouble()));
    }

    void hostMetadataWithoutTagsKeepsTheProfile()
    {
        // XMP without known tags sets none of these keys, yet the given profile bytes still count.
        const ExifHolder holder("<x:xmpmeta>nothing of interest</x:xmpmeta>", sRgbProfileBytes());
        for (const char* key : {Orvo::Exif::kMetaDataFocalLengthKey, Orvo::Exif::kMetaDataApertureKey,
                                Orvo::Exif::kMetaDataMakerKey, Orvo::Exif::kMetaDataModelKey})
            QVERIFY(!holder.exif()->GetValue(key).IsValid());
        QVERIFY(holder.exif()->HasICCProfile());
        // A default-built holder has no ICC profile.
        QVERIFY(!ExifHolder().exif()->HasICCProfile());
    }

    void sixteenBitFilesAreTold_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("highBitDepth");
        QTest::newRow("16-bit TIFF") << "deep.tif" << true;
        QTest::newRow("8-bit TIFF") << "flat.tif" << false;
        QTest::newRow("JPEG") << "flat.jpg" << false;
        // A 16-bit TIFF only 31 pixels wide is reported as not high bit depth.
        QTest::newRow("16-bit TIFF narrower than 32 pixels") << "narrow.tif" << false;
        // A file holding only a raw header text, without any pixel data, is reported as high bit
        // depth.
        QTest::newRow("raw file, not loaded") << "camera.raf" << true;
        // The missing file is never written, and the empty path is passed as it is.
        QTest::newRow("missing file") << "missing.tif" << false;
        QTest::newRow("no path") << QString() << false;
    }

    void sixteenBitFilesAreTold()
    {
        QFETCH(QString, name);
        QFETCH(bool, highBitDepth);
        TestPicture picture;
        // 40×40 for every written picture; the narrow TIFF alone is changed to 31 pixels wide.
        picture.width = 40;
        picture.height = 40;
        if (name == "deep.tif" || name == "narrow.tif") {
            picture.sampleType = Orvo::kSampleTypeUInt16;
            picture.format = Orvo::kFileFormatTIFF;
            if (name == "narrow.tif")
                picture.width = 31;
            QVERIFY(writeTestPicture(m_folder.filePath(name), picture));
        } else if (name == "flat.tif") {
            picture.format = Orvo::kFileFormatTIFF;
            QVERIFY(writeTestPicture(m_folder.filePath(name), picture));
        } else if (name == "flat.jpg") {
            QVERIFY(writeTestPicture(m_folder.filePath(name), picture));
        } else if (name == "camera.raf") {
            QFile raw(m_folder.filePath(name));
            QVERIFY(raw.open(QIODevice::WriteOnly));
            raw.write("FUJIFILMCCD-RAW 0201FF383501");
        }
        // An empty name stays empty instead of becoming the folder's own path.
        QCOMPARE(isHighBitDepthImageFile(name.isEmpty() ? name : m_folder.filePath(name)), highBitDepth);
    }

    void thumbnailsTurnByTheFileOrientation_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<QSize>("size");
        QTest::newRow("upright") << 1 << false << QSize(40, 20);
        // EXIF orientation 6 is a quarter turn and swaps 40×20 to 20×40. Orientation 3 is reported
        // as turned but keeps the size, and orientation 5 is reported as not turned.
        QTest::newRow("quarter turn") << 6 << true << QSize(20, 40);
        QTest::newRow("half turn") << 3 << true << QSize(40, 20);
        QTest::newRow("mirrored") << 5 << false << QSize(40, 20);
    }

    void thumbnailsTurnByTheFileOrientation()
    {
        QFETCH(int, orientation);
        QFETCH(bool, turned);
        QFETCH(QSize, size);
        TestPicture picture;
        picture.orientation = orientation;
        const QString path = m_folder.filePath(QString("oriented%1.jpg").arg(orientation));
        QVERIFY(writeTestPicture(path, picture));
        // A non-square pixmap, so that a quarter turn visibly swaps its sides.
        QPixmap pixmap(40, 20);
        QCOMPARE(rotateImageAccordingToExifData(pixmap, path), turned);
        QCOMPARE(pixmap.size(), size);
    }

    void aThumbnailOfAnUnreadableFileStaysAsItIs()
    {
        g_logger = &m_logger;
        QPixmap pixmap(40, 20);
        // A missing file gives false, leaves the pixmap as it is, and logs one debug line about
        // the failed Exif load.
        QVERIFY(!rotateImageAccordingToExifData(pixmap, m_folder.filePath("missing.jpg")));
        QCOMPARE(pixmap.size(), QSize(40, 20));
        QCOMPARE(m_logger.takeLines()
                     .filter("D Error executing OrvoNS::Exif::Load in rotateImageAccordingToExifData: ")
                     .size(),
                 1);
    }
};

QTEST_MAIN(TestCEutils)
#include "tst_CEutils.moc"
