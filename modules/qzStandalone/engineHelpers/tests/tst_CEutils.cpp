// Dictionary values, the reduction of parameter sets to what differs from
// the defaults, parameter tests, texts and the pixel conversion.

#include "dictionaryTestSupport.h"
#include "engineHelpers/CEutils.h"
#include "recordingLogger.h"
#include "utilsDll/logging.h"

#include "Orvo/PixelData.h"

#include <QtTest>

#include <functional>

Q_DECLARE_METATYPE(Orvo::Dictionary)

using Reduction = std::function<Orvo::Dictionary(Orvo::Dictionary)>;

namespace {

Reduction reductionNamed(const QString& name)
{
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

Orvo::ValueArray counterClockwisePoints()
{
    return realArray({0.25, 0.25, 0.25, 0.75, 0.75, 0.75, 0.75, 0.25});
}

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

Orvo::Dictionary with(Orvo::Dictionary dictionary, const char* key, const Orvo::Value& value)
{
    dictionary.SetValueForKey(key, value);
    return dictionary;
}

} // namespace

class TestCEutils : public QObject
{
    Q_OBJECT

    RecordingLogger m_logger;

private slots:
    void init() { m_logger.takeLines(); }
    void cleanup() { g_logger = nullptr; }

    void reductionsKeepOnlyWhatDiffersFromTheDefaults_data()
    {
        QTest::addColumn<QString>("reduction");
        QTest::addColumn<Orvo::Dictionary>("parameters");
        QTest::addColumn<QStringList>("remaining");

        const Orvo::Value partialRect = realArray({0.1, 0, 1, 1});
        QTest::newRow("crop off drops every crop key")
            << "crop"
            << dictionaryOf({{"CropActive", false}, {"CropRatio", 1.5}, {"CropRect", partialRect}, {"CropAuto", false}})
            << QStringList();
        QTest::newRow("whole-picture manual crop with free ratio")
            << "crop"
            << dictionaryOf({{"CropActive", true},
                             {"CropRect", realArray({0, 0, 1, 1})},
                             {"CropAuto", false},
                             {"CropRatio", -1.0}})
            << QStringList();
        QTest::newRow("partial manual crop keeps its rectangle")
            << "crop"
            << dictionaryOf({{"CropActive", true}, {"CropRect", partialRect}, {"CropAuto", false}, {"CropRatio", -1.0}})
            << QStringList({"CropAuto", "CropRect"});
        QTest::newRow("automatic crop drops the rectangle")
            << "crop"
            << dictionaryOf({{"CropActive", true}, {"CropRect", partialRect}, {"CropAuto", true}, {"CropRatio", 1.5}})
            << QStringList({"CropRatio"});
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
        QTest::newRow("keystoning without a tool drops its points")
            << "keystoning"
            << with(with(keystoningAtDefaults(), "KeystoningMode", ""), "KeystoningPoints",
                    realArray({0.2, 0.25, 0.25, 0.75, 0.75, 0.75, 0.75, 0.25}))
            << QStringList();
        QTest::newRow("keystoning scale compared exactly")
            << "keystoning" << with(keystoningAtDefaults(), "KeystoningScale", 100.0001)
            << QStringList({"KeystoningScale"});
        QTest::newRow("keystoning off drops every keystoning key")
            << "keystoning"
            << with(with(keystoningAtDefaults(), "KeystoningActive", false), "KeystoningUpDown", 30)
            << QStringList();

        QTest::newRow("volume at its defaults keeps its kind")
            << "volume"
            << dictionaryOf({{"AnamorphosisActive", true}, {"AnamorphosisType", "Cylindrical"},
                             {"AnamorphosisRadial", 150}, {"AnamorphosisHorizontal", 100},
                             {"AnamorphosisVertical", 0}, {"DistortionKeepRatio", false},
                             {"DistortionAnamorphosisKeepEntireImage", true}})
            << QStringList({"AnamorphosisType"});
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

        QTest::newRow("distortion on keeps kind and strength")
            << "distortion"
            << dictionaryOf({{"DistortionActive", true}, {"DistortionType", "Auto"}, {"DistortionIntensity", 50}})
            << QStringList({"DistortionIntensity", "DistortionType"});
        QTest::newRow("distortion off")
            << "distortion"
            << dictionaryOf({{"DistortionActive", false}, {"DistortionType", "Auto"}, {"DistortionIntensity", 50}})
            << QStringList();

        QTest::newRow("statistics keys")
            << "custom"
            << dictionaryOf({{"KeystoningChangedByTool", true}, {"KeystoningChangedBySlider", true},
                             {"HorizonChangedByTool", true}, {"HorizonChangedBySlider", true}, {"Other", 1}})
            << QStringList({"Other"});

        Orvo::Dictionary untouchedPicture = keystoningAtDefaults();
        untouchedPicture.AddEntriesFromDictionary(dictionaryOf({{"DistortionActive", false},
                                                                {"AnamorphosisActive", false},
                                                                {"CropActive", false},
                                                                {"CropAuto", true},
                                                                {"CropRatio", -1},
                                                                {"OutputICCProfile", "sRGB"},
                                                                {"KeystoningChangedByTool", false}}));
        QTest::newRow("a picture without corrections reduces to nothing") << "all" << untouchedPicture << QStringList();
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
        removeKeyIfIntEquals(parameters, "Int", 99);
        removeKeyIfRealEquals(parameters, "Real", 100);
        removeKeyIfFlagEquals(parameters, "Flag", false);
        removeKeyIfIntEquals(parameters, "Text", 0); // a text is no number
        QCOMPARE(keysOf(parameters), QStringList({"Flag", "Int", "Real", "Text"}));

        removeKeyIfIntEquals(parameters, "Int", 100);
        removeKeyIfRealEquals(parameters, "Real", 100.5);
        removeKeyIfFlagEquals(parameters, "Flag", true);
        QCOMPARE(keysOf(parameters), QStringList({"Text"}));
    }

    void copyValueIfPresentLeavesTheTargetWithoutSource()
    {
        Orvo::Dictionary target = dictionaryOf({{"Kept", 1}});
        copyValueIfPresent(target, dictionaryOf({{"Copied", 2}}), "Copied");
        copyValueIfPresent(target, Orvo::Dictionary(), "Kept");
        QCOMPARE(target, dictionaryOf({{"Kept", 1}, {"Copied", 2}}));
    }

    void transformsTravelColumnByColumn()
    {
        const QTransform transform(1, 2, 3, 4, 5, 6, 7, 8, 9);
        Orvo::Dictionary dictionary;
        setTransformToDictionary(dictionary, "Homography", transform);
        QCOMPARE(dictionary.GetValueForKey("Homography").AsValueArray(), realArray({1, 4, 7, 2, 5, 8, 3, 6, 9}));
        QCOMPARE(getTransformFromDictionary(dictionary, "Homography"), transform);

        dictionary.SetValueForKey("Short", realArray({2, 0, 0, 0, 2, 0, 0, 0}));
        QVERIFY(getTransformFromDictionary(dictionary, "Short").isIdentity());
        QVERIFY(getTransformFromDictionary(dictionary, "Missing").isIdentity());
    }

    void renderDictionariesAskForNoHistogram()
    {
        const Orvo::Dictionary parameters = dictionaryOf({{"HistogramActive", true}, {"CropActive", true}});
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
        QTest::newRow("auto") << dictionaryOf({{"DistortionActive", true}, {"DistortionType", "Auto"}}) << true
                              << false << false;
        QTest::newRow("barrel") << dictionaryOf({{"DistortionActive", true}, {"DistortionType", "Barrel"}}) << false
                                << true << false;
        QTest::newRow("fisheye") << dictionaryOf({{"DistortionActive", true}, {"DistortionType", "Fisheye"}})
                                 << false << false << true;
        QTest::newRow("switched off") << dictionaryOf({{"DistortionActive", false}, {"DistortionType", "Auto"}})
                                      << false << false << false;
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
        QVERIFY(isKeystoningConfigurationValid(parameters, QSize(4000, 3000)));
    }

    void megapixelsHaveOneDecimal()
    {
        QCOMPARE(megapixelsString(4288, 2848), QString("12.2"));
        QCOMPARE(megapixelsString(50000, 50000), QString("2500.0"));
        QCOMPARE(megapixelsString(0, 100), QString("0.0"));
    }

    void fileFormatNames()
    {
        g_logger = &m_logger;
        QCOMPARE(fileFormatName(Orvo::kFileFormatJPEG), QString("JPG"));
        QCOMPARE(fileFormatName(Orvo::kFileFormatTIFF), QString("TIFF"));
        QCOMPARE(fileFormatName(Orvo::kFileFormatNEF), QString("RAW"));
        QVERIFY(m_logger.takeLines().isEmpty());

        QCOMPARE(fileFormatName(Orvo::kFileFormatUnknown), QString());
        const QStringList lines = m_logger.takeLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(
            "E ASSERT_X_RETURN_VALUE in modules/qzStandalone/engineHelpers/src/CEutilsPictures.cpp "));
    }

    void renderedPixelsBecomeAQtImageWithoutACopy()
    {
        const PixelDataPtr pixels = makePixelDataPtr(
            Orvo::PixelData::Create(Orvo::kSampleTypeUInt8, Orvo::kSampleLayoutRGBInterleaved, 3, 2));
        QVERIFY(pixels && !pixels->IsInvalid());
        unsigned char* secondRow = pixels->Row(1);
        secondRow[3] = 10; // pixel (1, 1): R, G, B
        secondRow[4] = 20;
        secondRow[5] = 30;

        const QImage image = pixelDataToQImage(pixels);
        QCOMPARE(image.format(), QImage::Format_RGB888);
        QCOMPARE(image.size(), QSize(3, 2));
        QCOMPARE(image.bytesPerLine(), static_cast<int>(pixels->Stride()));
        QCOMPARE(image.constBits(), static_cast<const uchar*>(pixels->Buffer()));
        QCOMPARE(image.pixel(1, 1), qRgb(10, 20, 30));
    }

    void pixelsOfAnotherKindAreReported()
    {
        g_logger = &m_logger;
        const PixelDataPtr pixels = makePixelDataPtr(
            Orvo::PixelData::Create(Orvo::kSampleTypeUInt16, Orvo::kSampleLayoutRGBInterleaved, 2, 2));
        pixelDataToQImage(pixels);
        const QStringList lines = m_logger.takeLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith("E ASSERT_X in "));
    }
};

QTEST_GUILESS_MAIN(TestCEutils)
#include "tst_CEutils.moc"
