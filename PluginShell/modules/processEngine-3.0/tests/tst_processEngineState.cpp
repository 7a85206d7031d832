// The engine's state blob for undo and snapshots, its comparisons, the saved
// state behind "picture changed", and the before and after texts.

#include "dictionaryTestSupport.h"
#include "engineRenderWaits.h"
#include "processEngine/processEngine.h"
#include "processEngineSession.h"
#include "recordingLogger.h"
#include "testPictures.h"
#include "utilsDll/logging.h"

#include "Orvo/LuaSerializer.h"

#include "ProcessFigures.h"

#include <QDataStream>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

namespace {

bool open(CProcessEngine& engine, const QString& path)
{
    // The previous picture is cleared before openFile; the open counts only if the load and any
    // render it queued finish within waitUntilIdle.
    engine.resetBeforeOpen();
    return engine.openFile(path) && waitUntilIdle(engine);
}

QVariantMap mapOf(const QByteArray& blob)
{
    QDataStream stream(blob);
    // The blob is read in the Qt_4_8 stream format; only its leading map is read here, and the
    // point vector that follows is ignored.
    stream.setVersion(QDataStream::Qt_4_8);
    QVariantMap map;
    stream >> map;
    return map;
}

// The same blob with one entry of its map replaced.
QByteArray withEntry(const QByteArray& blob, const QString& key, const QVariant& value)
{
    QDataStream in(blob);
    in.setVersion(QDataStream::Qt_4_8);
    QVariantMap map;
    // A blob, as these helpers read it, is a QVariantMap followed by a vector of points; both are
    // read so the points are written back unchanged.
    QVector<QPointF> points;
    in >> map >> points;
    // An invalid QVariant removes the key instead of setting it, which the "no rotation"
    // comparison row relies on.
    if (value.isValid())
        map[key] = value;
    else
        map.remove(key);
    QByteArray changed;
    QDataStream out(&changed, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_8);
    out << map << points;
    return changed;
}

QString luaText(const char* name, const Orvo::Dictionary& dictionary)
{
    std::string text;
    // The dictionary is written as Lua text assigned to the given name; the blob's "initial" and
    // "result" entries hold text of this kind.
    Orvo::LuaSerializer(0).Write(name, Orvo::Value(dictionary), text);
    return QString::fromStdString(text);
}

Orvo::Dictionary readLua(const QString& text, const char* name)
{
    // The name must match the one the text was written with: "initial" and "result" for blob
    // entries, "dictionary" for the before and after texts.
    return Orvo::LuaSerializer(0).Read(name, text.toStdString()).AsDictionary();
}

} // namespace

class TestProcessEngineState : public QObject
{
    Q_OBJECT

    ProcessEngineSession m_session;
    // Holds the three test pictures written in initTestCase, for the whole run.
    QTemporaryDir m_folder;
    QString m_upright;
    QString m_sideways;
    QString m_transversed;
    RecordingLogger m_logger;

private slots:
    void initTestCase()
    {
        // Every engine below needs the started session.
        QVERIFY(m_session.started);
        m_upright = m_folder.filePath("upright.jpg");
        QVERIFY(writeTestPicture(m_upright, TestPicture()));
        TestPicture sideways;
        // Orientation 6 opens at current rotation 1; orientation 7 opens at the same rotation plus
        // OutputMirror, as the tests below check.
        sideways.orientation = 6;
        m_sideways = m_folder.filePath("sideways.jpg");
        QVERIFY(writeTestPicture(m_sideways, sideways));
        TestPicture transversed;
        transversed.orientation = 7;
        m_transversed = m_folder.filePath("transversed.jpg");
        QVERIFY(writeTestPicture(m_transversed, transversed));
    }

    // Waits for the global pool, so a worker left by the previous test is done before a new engine
    // starts.
    void init() { QVERIFY(QThreadPool::globalInstance()->waitForDone(kTimeout)); }
    // Unhooks the recording logger that some tests install, so later tests do not log into it.
    void cleanup() { g_logger = nullptr; }

    void theBlobHoldsEveryPartOfTheState()
    {
        CProcessEngine engine;
        QVERIFY(open(engine, m_upright));
        engine.addCEDictionaryParameters(dictionaryOf({{"KeystoningActive", true}, {"KeystoningHorizon", 2.5}}));
        engine.createSnaphot("first");
        const QByteArray blob = engine.serialize();

        const QVariantMap map = mapOf(blob);
        // The keys of a QVariantMap come out sorted, so this fixes the exact set of five entries.
        QCOMPARE(map.keys(), QStringList({"CProcessEngineInitialImageCameraOrientation", "currentImageRotation",
                                          "initial", "result", "snapshot"}));
        QCOMPARE(map.value("CProcessEngineInitialImageCameraOrientation").toInt(), 1);
        QCOMPARE(readLua(map.value("result").toString(), "result").GetValueForKey("KeystoningHorizon"),
                 Orvo::Value(2.5));
        // The whole initial text is a prefix of the result text here, with the keystoning keys
        // appended after it.
        QVERIFY(map.value("result").toString().startsWith(map.value("initial").toString()));
        QCOMPARE(map.value("snapshot").toMap().keys(), QStringList({"first"}));
        // Drains the renders the open and the parameter change queued before the engine is
        // destroyed.
        waitUntilIdle(engine);
    }

    void aStateComesBackWithoutARender()
    {
        CProcessEngine source;
        QVERIFY(open(source, m_upright));
        // A half turn from the initial state gives current rotation 2, which the restored engine
        // must report at once.
        source.rotateImageFromInitialState(RotationDirections::HalfTurn);
        QVERIFY(waitUntilIdle(source));
        source.addCEDictionaryParameters(dictionaryOf({{"AnamorphosisActive", true}, {"AnamorphosisRadial", 120}}));
        source.setNormolizedKeystoningPointsOnOriginalImage({{0.2, 0.1}, {0.8, 0.15}, {0.9, 0.9}, {0.1, 0.95}});
        source.createSnaphot("kept");
        QVERIFY(waitUntilIdle(source));
        const QByteArray blob = source.serialize();

        CProcessEngine restored;
        QVERIFY(open(restored, m_upright));
        // False asks for no processing: the state is taken over and nothing is queued, as the next
        // check shows.
        restored.deserialize(blob, false, QString());
        QVERIFY(!restored.hasTasksForProcessing());
        QCOMPARE(restored.getCurrentImageRotation(), 2);
        QCOMPARE(restored.getLastTransformInParams(), source.getLastTransformInParams());
        QCOMPARE(restored.getNormolizedKeystoningPointsOnOriginalImage(),
                 source.getNormolizedKeystoningPointsOnOriginalImage());
        QCOMPARE(restored.getBeforeDictionary(), source.getBeforeDictionary());
        // A re-serialization of the restored state compares equal to the blob it came from.
        QVERIFY(restored.isEqual(blob, restored.serialize()));

        QSignalSpy recalled(&restored, &CProcessEngine::snapshotWasRecalled);
        restored.recallSnapshot("kept");
        // The snapshot map is restored too: recalling kept emits once.
        QCOMPARE(recalled.count(), 1);
        QVERIFY(waitUntilIdle(restored));
    }

    void aStateOfAnotherCameraOrientationIsTurnedOver()
    {
        CProcessEngine source;
        QVERIFY(open(source, m_upright));
        source.rotateImageFromInitialState(RotationDirections::HalfTurn);
        QVERIFY(waitUntilIdle(source));

        CProcessEngine restored;
        QVERIFY(open(restored, m_sideways));
        QCOMPARE(restored.getCurrentImageRotation(), 1);
        QSignalSpy turned(&restored, &CProcessEngine::rotationProcessed);
        restored.deserialize(source.serialize(), false, QString());
        // The half turn is kept relative to the picture's own turn: camera rotation 1 plus the
        // stored 2 gives 3, and a single HalfTurn is reported.
        QCOMPARE(restored.getCurrentImageRotation(), 3);
        QCOMPARE(turned.count(), 1);
        QCOMPARE(turned.first().at(0).value<RotationDirections::RotationDirectionsEnum>(),
                 RotationDirections::HalfTurn);
        QVERIFY(waitUntilIdle(restored));
    }

    // Orientation 7 shows the stored picture mirrored, then turned a quarter
    // turn: a crop rectangle of the picture as shown is stored mirrored and
    // turned back, and comes back the same from a restored state.
    void aMirroredPictureKeepsItsMirrorThroughStates()
    {
        CProcessEngine source;
        QVERIFY(open(source, m_transversed));
        QCOMPARE(source.getCurrentImageRotation(), 1);
        QCOMPARE(source.getLastTransformInParams().GetValueForKey("OutputMirror"), Orvo::Value(true));
        const QRectF shown(0.1, 0.2, 0.3, 0.4);
        source.setCropRect(shown);
        // Turned back a quarter turn: (0.2, 0.6, 0.4, 0.3); mirrored back: (0.4, 0.6, 0.4, 0.3).
        const Orvo::ValueArray stored = source.getLastTransformInParams().GetValueForKey("CropRect").AsValueArray();
        QCOMPARE(stored.Count(), 4);
        // CropRect is stored as four doubles in the order x, y, width, height.
        const QRectF storedRect(stored[0].AsDouble(), stored[1].AsDouble(), stored[2].AsDouble(), stored[3].AsDouble());
        // A tolerance is used because the rectangle passes through a turn and a mirror in doubles.
        QVERIFY2(qAbs(storedRect.x() - 0.4) < 1e-12 && qAbs(storedRect.y() - 0.6) < 1e-12
                     && qAbs(storedRect.width() - 0.4) < 1e-12 && qAbs(storedRect.height() - 0.3) < 1e-12,
                 qPrintable(QString("%1 %2 %3 %4").arg(storedRect.x()).arg(storedRect.y()).arg(storedRect.width())
                                .arg(storedRect.height())));

        CProcessEngine restored;
        QVERIFY(open(restored, m_transversed));
        // On the same picture, the stored rectangle is turned and mirrored back to exactly the one
        // set on the shown picture.
        restored.deserialize(source.serialize(), false, QString());
        QCOMPARE(restored.getCurrentImageRotation(), 1);
        const QRectF back = restored.getCropRect();
        QVERIFY(qAbs(back.x() - shown.x()) < 1e-12 && qAbs(back.y() - shown.y()) < 1e-12);
        QVERIFY(qAbs(back.width() - shown.width()) < 1e-12 && qAbs(back.height() - shown.height()) < 1e-12);
        QVERIFY(waitUntilIdle(source));
        QVERIFY(waitUntilIdle(restored));
    }

    // States written before pictures were mirrored hold the turn alone: they
    // restore as they were written, without a mirror.
    void aStateWithoutAMirrorRestoresWithoutOne()
    {
        CProcessEngine engine;
        QVERIFY(open(engine, m_transversed));
        engine.setCropRect(QRectF(0.1, 0.2, 0.3, 0.4));
        const QByteArray written = engine.serialize();
        const QVariantMap map = mapOf(written);
        Orvo::Dictionary initial = readLua(map.value("initial").toString(), "initial");
        Orvo::Dictionary result = readLua(map.value("result").toString(), "result");
        initial.RemoveValueForKey("OutputMirror");
        result.RemoveValueForKey("OutputMirror");
        // Each withEntry replaces one text and keeps the other entries and the points, giving a
        // state that holds the turn alone.
        const QByteArray older =
            withEntry(withEntry(written, "initial", luaText("initial", initial)), "result", luaText("result", result));

        // True asks for processing as well.
        engine.deserialize(older, true, QString());
        QCOMPARE(engine.getCurrentImageRotation(), 1);
        QVERIFY(!engine.getLastTransformInParams().HasKey("OutputMirror"));
        // The stored rectangle (0.4, 0.6, 0.4, 0.3) is now only turned.
        const QRectF shown = engine.getCropRect();
        // Only the quarter turn is undone: x = 1 − 0.6 − 0.3 = 0.1 and y = 0.4, where with the
        // mirror it gave back 0.1 and 0.2.
        QVERIFY2(qAbs(shown.x() - 0.1) < 1e-12 && qAbs(shown.y() - 0.4) < 1e-12,
                 qPrintable(QString("%1 %2").arg(shown.x()).arg(shown.y())));
        // The before text carries no mirror either.
        QVERIFY(!readLua(engine.getBeforeDictionary(), "dictionary").HasKey("OutputMirror"));
        QVERIFY(waitUntilIdle(engine));
    }

    // A state of a mirrored picture recalled on an upright one takes the
    // upright picture's orientation, and the reverse.
    void aStateOfAnotherPictureTakesThisPicturesMirror()
    {
        CProcessEngine mirrored;
        QVERIFY(open(mirrored, m_transversed));
        CProcessEngine upright;
        QVERIFY(open(upright, m_upright));

        // An upright picture takes nothing of the mirrored picture's orientation: it keeps
        // rotation 0 and gets no OutputMirror.
        upright.deserialize(mirrored.serialize(), false, QString());
        QVERIFY(!upright.getLastTransformInParams().HasKey("OutputMirror"));
        QVERIFY(!readLua(upright.getBeforeDictionary(), "dictionary").HasKey("OutputMirror"));
        QCOMPARE(upright.getCurrentImageRotation(), 0);

        CProcessEngine other;
        QVERIFY(open(other, m_upright));
        // In the reverse case, the mirrored picture keeps its own mirror and rotation 1.
        mirrored.deserialize(other.serialize(), false, QString());
        QCOMPARE(mirrored.getLastTransformInParams().GetValueForKey("OutputMirror"), Orvo::Value(true));
        QCOMPARE(mirrored.getCurrentImageRotation(), 1);
        for (CProcessEngine* engine : {&mirrored, &upright, &other})
            QVERIFY(waitUntilIdle(*engine));
    }

    void neededProcessingRendersBothPreviews()
    {
        CProcessEngine engine;
        QVERIFY(open(engine, m_upright));
        QSignalSpy before(&engine, &CProcessEngine::loResInitialImageProcessed);
        QSignalSpy after(&engine, &CProcessEngine::loResResultImageProcessed);
        // True asks for processing: the initial and the result previews each render once.
        engine.deserialize(engine.serialize(), true, QString());
        QVERIFY(QTest::qWaitFor([&] { return before.count() == 1 && after.count() == 1; }, kTimeout));
        QVERIFY(waitUntilIdle(engine));
    }

    void comparisons_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("equal");
        QTest::addColumn<bool>("processingNeeded");
        const Orvo::Dictionary initial = dictionaryOf({{"OutputICCProfile", "sRGB"}, {"Mark", 1}});
        const Orvo::Dictionary result = dictionaryOf({{"OutputICCProfile", "sRGB"}, {"Mark", 2}});
        // An empty key means the blob is compared with itself.
        QTest::newRow("the same blob") << QString() << QVariant() << true << false;
        // A difference in the initial text alone makes the blobs unequal but asks for no
        // processing.
        QTest::newRow("only the initial parameters differ")
            << "initial" << QVariant(luaText("initial", dictionaryOf({{"Mark", 9}}))) << false << false;
        QTest::newRow("one result key differs")
            << "result" << QVariant(luaText("result", dictionaryOf({{"Mark", 3}}))) << false << true;
        // The rotation is left out of isEqual but asks for processing, whether it changes or is
        // missing.
        QTest::newRow("only the rotation differs") << "currentImageRotation" << QVariant(1) << true << true;
        QTest::newRow("no rotation") << "currentImageRotation" << QVariant() << true << true;
    }

    void comparisons()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, equal);
        QFETCH(bool, processingNeeded);
        CProcessEngine engine;
        // Mark 2 gives the result text a key that the result row can change to 3.
        engine.addCEDictionaryParameters(dictionaryOf({{"Mark", 2}}));
        const QByteArray blob = engine.serialize();
        // Each row replaces or removes one entry of an otherwise identical blob.
        const QByteArray other = key.isEmpty() ? blob : withEntry(blob, key, value);
        QCOMPARE(engine.isEqual(blob, other), equal);
        QCOMPARE(engine.isImageProcessingNeeded(blob, other), processingNeeded);
    }

    void keystoningPointsNeedProcessingButAreNotCompared()
    {
        CProcessEngine engine;
        engine.setNormolizedKeystoningPointsOnOriginalImage({{0.2, 0.1}, {0.8, 0.15}, {0.9, 0.9}, {0.1, 0.95}});
        const QByteArray without = engine.serialize();
        engine.setNormolizedKeystoningPointsOnOriginalImage({{0.3, 0.1}, {0.8, 0.15}, {0.9, 0.9}, {0.1, 0.95}});
        const QByteArray with = engine.serialize();
        // Moving the first point's x from 0.2 to 0.3 leaves the blobs equal, yet processing is
        // needed.
        QVERIFY(engine.isEqual(without, with));
        QVERIFY(engine.isImageProcessingNeeded(without, with));
    }

    void unreadableTextsRestoreNothing()
    {
        g_logger = &m_logger;
        CProcessEngine engine;
        engine.addCEDictionaryParameters(dictionaryOf({{"Mark", 2}}));
        // A result text that does not parse as Lua.
        const QByteArray broken = withEntry(engine.serialize(), "result", QString("result = {{{"));
        // Drops earlier log lines, so the checks below see only what follows.
        m_logger.takeLines();
        // An unreadable text compares unequal and logs a line containing ASSERT_X.
        QVERIFY(!engine.isEqual(engine.serialize(), broken));
        QVERIFY(!m_logger.takeLines().filter("ASSERT_X").isEmpty());
        // After the broken blob, the current parameters are empty.
        engine.deserialize(broken, false, QString());
        QVERIFY(engine.getLastTransformInParams().IsEmpty());

        // An empty blob is refused with a "was not restored" log line.
        engine.deserialize(QByteArray(), false, QString());
        QVERIFY(!m_logger.takeLines().filter("was not restored").isEmpty());
    }

    // Blobs come back from undo steps and from the settings a host recorded: damaged or
    // hostile ones restore nothing, cost little, and the engine goes on with its state.
    void damagedBlobsRestoreNothingAndCostLittle_data()
    {
        QTest::addColumn<QByteArray>("blob");
        // A valid blob with mark 5 and four points, so the cut rows end inside real data.
        CProcessEngine writer;
        writer.addCEDictionaryParameters(dictionaryOf({{"Mark", 5}}));
        writer.setNormolizedKeystoningPointsOnOriginalImage({{0.2, 0.1}, {0.8, 0.15}, {0.9, 0.9}, {0.1, 0.95}});
        const QByteArray whole = writer.serialize();
        // An empty map, then a count of two billion points.
        QTest::newRow("eight bytes") << QByteArray::fromHex("000000007fffffff");
        QTest::newRow("cut in the middle") << whole.left(whole.size() / 2);
        // Cutting off eight bytes ends the blob inside the last point, whose two doubles take
        // sixteen bytes.
        QTest::newRow("cut in the points") << whole.left(whole.size() - 8);
        QTest::newRow("map count beyond the data") << QByteArray::fromHex("7fffffff00000000");
        // A map of one entry "p" holding a picture value (type 70), which the engine never writes.
        QTest::newRow("picture value") << QByteArray::fromHex("00000001" "00000002" "0070" "00000046" "00" "00000001") +
                                              QByteArray(64, '\x7f');
        QTest::newRow("text list of a billion texts")
            << QByteArray::fromHex("00000001" "00000002" "0070" "0000000b" "00" "3b9aca00");
    }

    void damagedBlobsRestoreNothingAndCostLittle()
    {
        QFETCH(QByteArray, blob);
        g_logger = &m_logger;
        CProcessEngine engine;
        engine.addCEDictionaryParameters(dictionaryOf({{"Mark", 2}}));
        // The state before deserializing, kept to prove that the damaged blob changes nothing.
        const QByteArray before = engine.serialize();
        m_logger.takeLines();

        // Resets the peak, so VmHWM below measures only this deserialize and the comparisons.
        restartPeakResidentSize();
        const long residentBefore = processStatusKilobytes("VmRSS:");
        engine.deserialize(blob, false, QString());
        // A damaged blob compares unequal and asks for processing, whichever side it is on.
        QVERIFY(!engine.isEqual(before, blob));
        QVERIFY(engine.isImageProcessingNeeded(before, blob));
        QVERIFY(engine.isImageProcessingNeeded(blob, before));
        const long grownKilobytes = processStatusKilobytes("VmHWM:") - residentBefore;

        // The state is unchanged: it serializes to the same bytes as before.
        QCOMPARE(engine.serialize(), before);
        QVERIFY(!m_logger.takeLines().filter("was not restored").isEmpty());
        // The peak may grow by less than 16 * 1024 kB, that is 16 MB.
        QVERIFY2(grownKilobytes < 16 * 1024, qPrintable(QString::number(grownKilobytes) + " kB"));
    }

    void anAutomaticDistortionWithoutModuleIsDropped()
    {
        CProcessEngine source;
        source.addCEDictionaryParameters(dictionaryOf(
            {{"DistortionActive", true}, {"DistortionType", "Auto"}, {"DistortionIntensity", 80}}));
        CProcessEngine restored;
        // On restore, DistortionActive is kept, while the Auto type and its intensity are removed.
        restored.deserialize(source.serialize(), false, QString());
        const Orvo::Dictionary parameters = restored.getLastTransformInParams();
        QCOMPARE(parameters.GetValueForKey("DistortionActive"), Orvo::Value(true));
        QVERIFY(!parameters.HasKey("DistortionType"));
        QVERIFY(!parameters.HasKey("DistortionIntensity"));
    }

    void beforeAndAfterTextsHoldWhatDiffersFromTheDefaults()
    {
        CProcessEngine engine;
        engine.addCEDictionaryParameters(dictionaryOf(
            {{"AnamorphosisActive", true}, {"AnamorphosisType", "Spherical"}, {"AnamorphosisRadial", 120}}));
        // The after text lists the type and the radial value but not AnamorphosisActive; the
        // before text stays empty because the initial parameters got no change.
        QCOMPARE(keysOf(readLua(engine.getAfterDictionary(), "dictionary")),
                 QStringList({"AnamorphosisRadial", "AnamorphosisType"}));
        QVERIFY(readLua(engine.getBeforeDictionary(), "dictionary").IsEmpty());
    }

    void showingASnapshotAndBackRestoresTheBeforePicture()
    {
        CProcessEngine engine;
        engine.onCEPropertyIntChanged("Mark", 1);
        const QString before = engine.getBeforeDictionary();
        // Showing snapshot a and then the empty name must put back the same before text.
        engine.createSnaphot("a");
        engine.createSnaphot("");
        QCOMPARE(engine.getBeforeDictionary(), before);
        // The initial text still holds OutputICCProfile after the round trip.
        QVERIFY(readLua(mapOf(engine.serialize()).value("initial").toString(), "initial").HasKey("OutputICCProfile"));
    }

    void savedStateTellsWhetherThePictureChanged()
    {
        CProcessEngine engine;
        QVERIFY(open(engine, m_sideways));
        // Turned by its own camera orientation only.
        QVERIFY(!engine.isPictureChanged());

        // This square of points counts as no change; moving one point's x from 0.25 to 0.2 does
        // count.
        engine.setNormolizedKeystoningPointsOnOriginalImage({{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}});
        QVERIFY(!engine.isPictureChanged());
        engine.setNormolizedKeystoningPointsOnOriginalImage({{0.2, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}});
        QVERIFY(engine.isPictureChanged());
        // Takes the current parameters as the saved reference, so the picture reads as unchanged
        // again.
        engine.setCurrentDictionaryAsSaveDictionary();
        QVERIFY(!engine.isPictureChanged());

        engine.setIgnoreCropRatio(true);
        engine.addCEDictionaryParameters(dictionaryOf({{"CropActive", true}, {"CropRatio", 1.5}}));
        engine.setCurrentDictionaryAsSaveDictionary();
        // With crop ratio ignored, changing only CropRatio from 1.5 to 0.75 does not count, though
        // a correction still counts as applied; once the ratio is no longer ignored, it counts.
        engine.onCEPropertyFloatChanged("CropRatio", 0.75f);
        QVERIFY(!engine.isPictureChanged());
        QVERIFY(engine.isAnyCorrectionApplyed(true));
        engine.setIgnoreCropRatio(false);
        QVERIFY(engine.isPictureChanged());
        QVERIFY(waitUntilIdle(engine));
    }
};

QTEST_MAIN(TestProcessEngineState)
#include "tst_processEngineState.moc"
