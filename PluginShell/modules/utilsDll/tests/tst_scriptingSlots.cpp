// The harness's slots for scripts, called directly: widget look-ups, files
// and folders, picture comparison, settings, shown boxes and registration.

#include "utilsDll/scripting.h"
#include "utilsDll/settings.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

using ORVO_lmrv2::CScripting;

namespace {

// Drives the scripting harness's slots directly on small widget trees, temporary files and
// pictures, and checks both their results and what they emit, log or store. Every slot shares one
// harness, taken from getInstance and held for the whole run, and one temporary folder. That is
// why each slot uses its own file names, and why the script path set by the report slot stays set
// for the slots after it. The helpers at the top write bytes to a file, reporting success only
// when every byte was written, and make pictures of a single colour.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every pixel gets the same colour, so two such pictures of one colour and one size are identical,
// and pictures that differ in size differ in nothing else.
QImage filledPicture(const QSize& size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Records the key of each press it receives, with the modifiers of the latest recorded press, so a
// test sees exactly what shortcut delivered.
class KeyRecorder : public QWidget
{
public:
    QList<int> keys;
    Qt::KeyboardModifiers modifiers;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Presses of Shift or Control themselves are dropped, so keys holds only the main key
        // whatever presses arrive for the modifiers.
        if (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control)
            return;
        keys.append(event->key());
        modifiers = event->modifiers();
    }
};

} // namespace

class TestScriptingSlots : public QObject
{
    Q_OBJECT

    QSharedPointer<CScripting> m_harness = CScripting::getInstance();
    // QTemporaryDir removes this folder with the test object; all slots write into it, so their
    // file names must not collide.
    QTemporaryDir m_folder;

    QString path(const QString& name) const { return m_folder.path() + '/' + name; }

private slots:
    void widgetLookUps()
    {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        edit->setObjectName("nameEdit");
        auto* inner = new QWidget(&window);
        auto* check = new QCheckBox(inner); // found below the first level too
        check->setObjectName("gridCheck");
        auto* slider = new QSlider(&window);
        slider->setObjectName("zoomSlider");
        slider->setRange(0, 100);
        auto* action = new QAction(&window);
        action->setObjectName("fastPreviewAction");
        action->setCheckable(true);
        action->setEnabled(false);
        auto* button = new QPushButton(&window);
        button->setObjectName("applyButton");
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        int triggers = 0;
        connect(action, &QAction::triggered, [&triggers] { ++triggers; });
        // setSlider is expected to emit one undo request per slider it finds, carrying the
        // slider's object name, and none for an unknown name.
        QSignalSpy sliderUndo(m_harness.data(), &CScripting::createUndoCommandForSlider);
        // QWidget::isVisible is false until the window is shown, so isItemVisible would fail
        // without this.
        window.show();

        m_harness->setLineEditText(&window, "nameEdit", "Tower");
        QCOMPARE(edit->text(), QString("Tower"));
        QCOMPARE(m_harness->getLineEditText(&window, "nameEdit"), QString("Tower"));
        QCOMPARE(m_harness->getLineEditText(&window, "missing"), QString());

        m_harness->clickButton(&window, "applyButton");
        // clickButton also works on a check box, toggling it to checked, although the box sits one
        // level below the window.
        m_harness->clickButton(&window, "gridCheck");
        QCOMPARE(clicks, 1);
        QVERIFY(check->isChecked());
        m_harness->setItemChecked(&window, "gridCheck", false);
        QVERIFY(!m_harness->isItemChecked(&window, "gridCheck"));

        // The action is still disabled here, yet setItemChecked and isItemChecked work on it; only
        // isItemEnabled reflects the disabled state.
        m_harness->setItemChecked(&window, "fastPreviewAction", true);
        QVERIFY(m_harness->isItemChecked(&window, "fastPreviewAction"));
        QVERIFY(!m_harness->isItemEnabled(&window, "fastPreviewAction"));
        QVERIFY(m_harness->isItemEnabled(&window, "applyButton"));
        QVERIFY(m_harness->isItemVisible(&window, "applyButton"));
        // A disabled QAction ignores a trigger, so it is enabled first; otherwise triggers would
        // stay at 0.
        action->setEnabled(true);
        m_harness->triggerAction(&window, "fastPreviewAction");
        QCOMPARE(triggers, 1);

        m_harness->setSlider(&window, "zoomSlider", 42);
        QCOMPARE(m_harness->getSliderValue(&window, "zoomSlider"), 42);
        QCOMPARE(sliderUndo.count(), 1);
        QCOMPARE(sliderUndo.at(0).at(0).toString(), QString("zoomSlider"));
        m_harness->setSlider(&window, "missingSlider", 3);
        QCOMPARE(sliderUndo.count(), 1);

        QCOMPARE(m_harness->getSubObject(&window, "gridCheck"), static_cast<QObject*>(check));
        QVERIFY(m_harness->getSubObject(&window, QString())); // an empty name takes the first child
        QVERIFY(!m_harness->getSubObject(nullptr, "gridCheck"));
    }

    void missingWidgetOrNameDoesNothing_data()
    {
        QTest::addColumn<bool>("withWidget");
        QTest::addColumn<QString>("name");
        QTest::newRow("no widget") << false << "nameEdit";
        QTest::newRow("empty name") << true << "";
        QTest::newRow("unknown name") << true << "unknown";
    }

    void missingWidgetOrNameDoesNothing()
    {
        QFETCH(bool, withWidget);
        QFETCH(QString, name);
        QWidget window;
        auto* edit = new QLineEdit("kept", &window);
        edit->setObjectName("nameEdit");
        QWidget* target = withWidget ? &window : nullptr;

        // getSubObject takes the first child on an empty name, but none of these calls may touch
        // the edit, which is the window's first child.
        m_harness->setLineEditText(target, name, "changed");
        m_harness->clickButton(target, name);
        m_harness->setItemChecked(target, name, true);
        m_harness->setSlider(target, name, 5);
        // A null target for shortcut must be ignored too.
        m_harness->shortcut(nullptr, 'a', 0);
        QCOMPARE(edit->text(), QString("kept"));
        QCOMPARE(m_harness->getLineEditText(target, name), QString());
        QVERIFY(!m_harness->isItemChecked(target, name));
        QVERIFY(!m_harness->isItemEnabled(target, name));
        QVERIFY(!m_harness->isItemVisible(target, name));
        // After a failed look-up the getters fall back to an empty string, false and 0.
        QCOMPARE(m_harness->getSliderValue(target, name), 0);
    }

    void shortcutClicksTheKeyWithModifiers()
    {
        KeyRecorder recorder;
        // The lower-case 'z' must arrive as Qt::Key_Z, Qt's code for that letter key, with both
        // modifiers set.
        m_harness->shortcut(&recorder, 'z', Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(recorder.keys, QList<int>({Qt::Key_Z}));
        QCOMPARE(recorder.modifiers, Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier));
    }

    void folderCountAndClearing()
    {
        const QString folder = path("content");
        QVERIFY(QDir().mkpath(folder + "/sub/inner"));
        QVERIFY(QDir().mkpath(folder + "/emptySub"));
        QVERIFY(writeFile(folder + "/a.jpg", "a"));
        QVERIFY(writeFile(folder + "/b.tif", "b"));
        QVERIFY(writeFile(folder + "/.hidden", "h"));
        QVERIFY(writeFile(path("outside.txt"), "outside"));
        QVERIFY(QFile::link(path("outside.txt"), folder + "/link.txt"));
        // This link points at the temporary root itself: if clearDir followed links into folders,
        // it would empty the whole temporary folder.
        QVERIFY(QFile::link(m_folder.path(), folder + "/linkToFolder"));

        // The hidden file counts in neither mode, so 3 is a.jpg, b.tif and link.txt, and 6 adds
        // sub, emptySub and linkToFolder.
        QCOMPARE(m_harness->dirContentCount(folder), 3);        // a, b and the link to a file
        QCOMPARE(m_harness->dirContentCount(folder, false), 6); // and the three folders
        QCOMPARE(m_harness->dirContentCount(path("missing")), 0);

        // Only the top level is cleared: sub survives because it still holds inner, even though
        // inner itself is empty.
        m_harness->clearDir(folder);
        // Files and links go, an empty folder goes, a folder with content and hidden entries stay.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList({".hidden", "sub"}));
        // Removing link.txt deletes the link only, not the file it points to.
        QVERIFY(QFile::exists(path("outside.txt")));
    }

    void fileOperations()
    {
        QVERIFY(writeFile(path("one.bin"), QByteArray(1300, 'x')));
        QVERIFY(m_harness->copyFile(path("one.bin"), path("two.bin")));
        QVERIFY(m_harness->isFileExist(path("two.bin")));
        QVERIFY(m_harness->isEqualFiles(path("one.bin"), path("two.bin")));

        // Same length, differing only in the very last byte, so the comparison has to read to the
        // end.
        QByteArray lastBlockDiffers(1300, 'x');
        lastBlockDiffers[1299] = 'y';
        QVERIFY(writeFile(path("three.bin"), lastBlockDiffers));
        QVERIFY(!m_harness->isEqualFiles(path("one.bin"), path("three.bin")));
        // The content matches up to the shorter length, so only the size differs, and that alone
        // must make the files unequal.
        QVERIFY(writeFile(path("short.bin"), QByteArray(1299, 'x')));
        QVERIFY(!m_harness->isEqualFiles(path("one.bin"), path("short.bin")));
        QVERIFY(writeFile(path("emptyA.bin"), QByteArray()));
        QVERIFY(writeFile(path("emptyB.bin"), QByteArray()));
        QVERIFY(m_harness->isEqualFiles(path("emptyA.bin"), path("emptyB.bin")));
        // An empty path or a missing file gives false; two empty files count as equal.
        QVERIFY(!m_harness->isEqualFiles(QString(), path("one.bin")));
        QVERIFY(!m_harness->isEqualFiles(path("one.bin"), path("missing.bin")));

        QVERIFY(m_harness->removeFile(path("two.bin")));
        QVERIFY(!m_harness->isFileExist(path("two.bin")));
    }

    void pictureComparison()
    {
        QVERIFY(filledPicture({10, 10}, Qt::white).save(path("white.png")));
        QVERIFY(filledPicture({10, 10}, Qt::black).save(path("black.png")));
        QVERIFY(filledPicture({10, 11}, Qt::white).save(path("tall.png")));
        QVERIFY(filledPicture({13, 10}, Qt::white).save(path("wide.png")));
        QVERIFY(writeFile(path("broken.png"), "not a picture"));

        QVERIFY(m_harness->isEqualImages(path("white.png"), path("white.png")));
        QVERIFY(!m_harness->isEqualImages(path("white.png"), path("black.png"), 100));
        // Pictures of different dimensions, 10 x 10 against 10 x 11, are unequal, as is a missing
        // or unreadable picture.
        QVERIFY(!m_harness->isEqualImages(path("white.png"), path("tall.png")));
        QVERIFY(!m_harness->isEqualImages(path("white.png"), path("missing.png")));
        QVERIFY(!m_harness->isEqualImages(path("broken.png"), path("white.png")));

        // By size, the one-pixel difference in height passes with the default third argument, but
        // the width difference of 13 - 10 = 3 passes only once 3 is given.
        QVERIFY(m_harness->isEqualImagesBySize(path("white.png"), path("tall.png")));
        QVERIFY(!m_harness->isEqualImagesBySize(path("white.png"), path("wide.png")));
        QVERIFY(m_harness->isEqualImagesBySize(path("white.png"), path("wide.png"), 3));
    }

    void comparisonsAreReported()
    {
        const QString script = path("compare.js");
        QVERIFY(writeFile(script, "scripting.test();\n"));
        // The script's base name, compare, becomes the test name, and the report is expected as
        // compareReport.txt in the script's folder.
        m_harness->setPathToScript(script);
        QVERIFY(m_harness->isScriptingMode());
        QCOMPARE(m_harness->testName(), QString("compare"));
        QVERIFY(filledPicture({4, 4}, Qt::white).save(path("same.png")));
        QVERIFY(filledPicture({4, 5}, Qt::white).save(path("other.png")));

        // Each call appends one line to the report in call order; a missing picture is reported
        // whichever side it is on.
        m_harness->isEqualImages(path("same.png"), path("same.png"));
        m_harness->isEqualImages(path("same.png"), path("other.png"));
        m_harness->isEqualImages(path("gone.png"), path("same.png"));
        m_harness->isEqualImagesBySize(path("same.png"), path("gone.png"));
        m_harness->isEqualImagesBySize(path("same.png"), path("other.png"), 0);
        m_harness->log("own line");

        QFile report(path("compareReport.txt"));
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QStringList expected = {
            "Build number: 2.5.37.0",
            "Product name: Orvo Lumaro 2",
            "The difference of the two pictures is 0 !",
            "Error, pictures must have identical dimensions!",
            QString("Image [%1] doesn't exist!").arg(path("gone.png")),
            QString("Image [%1] doesn't exist!").arg(path("gone.png")),
            "The difference of the two pictures is 0 in width and 1 in height!",
            "own line",
            "",
        };
        // Every line ends with CR LF, the last one too, so splitting leaves a trailing empty
        // string; two header lines come first.
        QCOMPARE(QString::fromUtf8(report.readAll()).split("\r\n"), expected);
    }

    void shownMessageBoxes()
    {
        // Shown boxes keep the order they were added in, so index 1 names the second box, index 0
        // the first, and 5 and -2 match nothing.
        m_harness->addShownMessageBox("first");
        m_harness->addShownMessageBox("second");
        QVERIFY(m_harness->isMessageBoxShown("second"));
        QVERIFY(m_harness->isMessageBoxShown("second", 1));
        QVERIFY(!m_harness->isMessageBoxShown("second", 0));
        QVERIFY(!m_harness->isMessageBoxShown("second", 5));
        QVERIFY(!m_harness->isMessageBoxShown("second", -2));
        QVERIFY(!m_harness->isMessageBoxShown("never"));
    }

    void settingsThroughTheStore()
    {
        QVERIFY(!m_harness->hasSettingKey("scriptKey"));
        QVERIFY(!m_harness->getSettingValue("scriptKey").isValid());
        m_harness->setSettingValue("scriptKey", 17);
        // The harness writes to the same store that the free settings functions and CSettings
        // read.
        QCOMPARE(ORVO_lmrv2::getSettingsValue("scriptKey").toInt(), 17);
        QVERIFY(m_harness->hasSettingKey("scriptKey"));
        m_harness->removeSettingKey("scriptKey");
        QVERIFY(!ORVO_lmrv2::CSettings().contains("scriptKey"));
    }

    void namesKeepTheirFirstLiveObject()
    {
        QScriptEngine* engine = m_harness->getEngine();
        QObject first;
        QObject second;
        first.setObjectName("first");
        second.setObjectName("second");
        // While the first object lives, a second registration under the same name is ignored, so
        // scripts still see first.
        m_harness->makeObjectScriptable("mainWindow", &first);
        m_harness->makeObjectScriptable("mainWindow", &second);
        QCOMPARE(engine->evaluate("mainWindow.objectName").toString(), QString("first"));

        // An empty name and a null object are ignored; the null case leaves no global property
        // behind.
        m_harness->makeObjectScriptable("", &first);
        m_harness->makeObjectScriptable("nothing", nullptr);
        QVERIFY(!engine->globalObject().property("nothing").isValid());

        {
            QObject gone;
            gone.setObjectName("gone");
            // gone is destroyed at the end of this block, which frees the name optionsDialog for
            // the next object.
            m_harness->makeObjectScriptable("optionsDialog", &gone);
        }
        m_harness->makeObjectScriptable("optionsDialog", &second);
        QCOMPARE(engine->evaluate("optionsDialog.objectName").toString(), QString("second"));
    }

    void sendSignalResendsTheObject()
    {
        QSignalSpy resent(m_harness.data(), &CScripting::resendSignal);
        QObject dialog;
        // resendSignal is emitted once, carrying the very object that was passed in.
        m_harness->sendSignal(&dialog);
        QCOMPARE(resent.count(), 1);
        QCOMPARE(resent.at(0).at(0).value<QObject*>(), &dialog);
        QCOMPARE(m_harness->platformName(), QString("linux"));
    }

    // The suite shortens the linger through the environment; anything else
    // there keeps the 3 s a person watching the run needs.
    void passLingerComesFromTheEnvironment_data()
    {
        QTest::addColumn<bool>("isSet");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("expectedMs");

        // Only a non-negative whole number replaces the 3000 ms default, so 0 is kept, while
        // empty, non-numeric and negative texts fall back.
        QTest::newRow("unset") << false << QByteArray() << 3000;
        QTest::newRow("short") << true << QByteArray("20") << 20;
        QTest::newRow("none") << true << QByteArray("0") << 0;
        QTest::newRow("empty") << true << QByteArray() << 3000;
        QTest::newRow("not a number") << true << QByteArray("soon") << 3000;
        QTest::newRow("negative") << true << QByteArray("-5") << 3000;
    }

    void passLingerComesFromTheEnvironment()
    {
        QFETCH(bool, isSet);
        QFETCH(QByteArray, value);
        QFETCH(int, expectedMs);
        const char* variable = "LMRV_SCRIPT_PASS_LINGER_MS";
        // The variable's earlier state is saved so that it can be put back for the rest of the
        // run.
        const bool wasSet = qEnvironmentVariableIsSet(variable);
        const QByteArray previous = qgetenv(variable);
        if (isSet)
            qputenv(variable, value);
        else
            qunsetenv(variable);

        const int lingerMs = CScripting::passLingerFromEnvironment();

        // This is restored before QCOMPARE, because a failing QCOMPARE returns from the slot and
        // would skip the restore.
        if (wasSet)
            qputenv(variable, previous);
        else
            qunsetenv(variable);
        QCOMPARE(lingerMs, expectedMs);
    }
};

QTEST_MAIN(TestScriptingSlots)
#include "tst_scriptingSlots.moc"
