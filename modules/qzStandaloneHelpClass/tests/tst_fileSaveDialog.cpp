// The save-options dialog: its two pages, the choices it returns, what it
// keeps in the settings and what a cancel leaves alone.

#include "dialogDriver.h"

#include "qzStandaloneHelpClass/fileSaveDialog.h"
#include "utilsDll/settings.h"

#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using ORVO_lmrv2::getSettingsValue;
using ORVO_lmrv2::setSettingsValue;

namespace {

// Settings keys the dialog reads and writes. The tests read them back through getSettingsValue to
// check what the dialog kept.
const char kJpegKey[] = "appJPEGCompression";
const char kTiffKey[] = "appTIFFParams";

// QtTest calls init before every test function and every data row, so removing both keys makes
// each case start from the dialog's defaults, such as a JPEG quality of 80.
void clearSaveSettings()
{
    ORVO_lmrv2::CSettings settings;
    settings.remove(kJpegKey);
    settings.remove(kTiffKey);
}

// Controls are looked up by object name. A renamed control gives null, and the callers dereference
// it at once, so the test fails there.
template <typename T>
T* child(QDialog& dialog, const char* name)
{
    return dialog.findChild<T*>(name);
}

} // namespace

class TestFileSaveDialog : public QObject
{
    Q_OBJECT

private slots:
    void init() { clearSaveSettings(); }

    // The JPEG page is run twice. The first run accepts 55 and checks that it is both returned and
    // stored. The second run cancels and checks that the stored 55 is offered, while the caller's
    // variable and the setting keep their values.
    void jpegQualityStartsAt80AndKeepsTheAcceptedValue()
    {
        int shownSlider = -1;
        int shownSpin = -1;
        QString title;
        DialogDriver first([&](QDialog& dialog) {
            title = dialog.windowTitle();
            shownSlider = child<QSlider>(dialog, "jpegSlider")->value();
            shownSpin = child<QSpinBox>(dialog, "jpegSpinBox")->value();
            // Typing in the box moves the slider with it.
            child<QSpinBox>(dialog, "jpegSpinBox")->setValue(55);
            QCOMPARE(child<QSlider>(dialog, "jpegSlider")->value(), 55);
            // The JPEG page shows no TIFF list, so it reports -1 as its TIFF option count.
            QCOMPARE(qobject_cast<CFileSaveDialog*>(&dialog)->tiffOptionsAmount(), -1);
            child<QPushButton>(dialog, "okButton")->click();
        });
        int quality = -1;
        // The callback given to the driver runs while askJpegOptions holds the dialog open. So
        // title, shownSlider and shownSpin are filled in before the comparisons below.
        QVERIFY(CFileSaveDialog::askJpegOptions(nullptr, quality));
        QCOMPARE(first.seen(), QString("FileSaveDialog"));
        QCOMPARE(title, QString("JPEG Options"));
        QCOMPARE(shownSlider, 80);
        QCOMPARE(shownSpin, 80);
        QCOMPARE(quality, 55);
        QCOMPARE(getSettingsValue(kJpegKey).toInt(), 55);

        int offered = -1;
        DialogDriver second([&](QDialog& dialog) {
            offered = child<QSlider>(dialog, "jpegSlider")->value();
            dialog.reject();
        });
        // 7 is an arbitrary marker. A cancelled page must leave it as it is.
        int untouched = 7;
        QVERIFY(!CFileSaveDialog::askJpegOptions(nullptr, untouched));
        QCOMPARE(offered, 55);
        QCOMPARE(untouched, 7);
        QCOMPARE(getSettingsValue(kJpegKey).toInt(), 55);
    }

    // Stored qualities outside the offered range are clamped: 250 is offered as 100 and 1 as 5. A
    // stored string that is not a number is also offered as 5, the same as a value below the
    // range.
    void storedQualityIsClampedToTheRange_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("offered");
        QTest::newRow("above") << QVariant(250) << 100;
        QTest::newRow("below") << QVariant(1) << 5;
        QTest::newRow("not a number") << QVariant("high") << 5;
    }

    void storedQualityIsClampedToTheRange()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, offered);
        setSettingsValue(kJpegKey, stored);
        int shown = -1;
        DialogDriver driver([&](QDialog& dialog) {
            shown = child<QSpinBox>(dialog, "jpegSpinBox")->value();
            dialog.reject();
        });
        int quality = 0;
        // The dialog is rejected, so this case checks only the value shown and writes nothing
        // back.
        QVERIFY(!CFileSaveDialog::askJpegOptions(nullptr, quality));
        QCOMPARE(shown, offered);
    }

    // highBitDepth is the source's depth. stored is the TIFF setting before the dialog opens,
    // where an invalid value means none is stored. initialIndex is the caller's preselection, with
    // -1 meaning none. entries and preselected are the list length and the index shown on opening.
    // choose is the index the test picks, and the last two columns are the expected outputs.
    void tiffChoices_data()
    {
        QTest::addColumn<bool>("highBitDepth");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("initialIndex");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("preselected");
        QTest::addColumn<int>("choose");
        QTest::addColumn<bool>("compression");
        QTest::addColumn<bool>("eightBit");

        // An 8-bit source offers 2 entries and a 16-bit source offers 3. Index 0 gives compression
        // and 8 bits, index 1 gives 8 bits without compression, and index 2 keeps the high depth
        // uncompressed. A caller's index beats the stored one, but an index of 2 on a 2-entry list
        // is ignored, which leaves the stored 1 preselected.
        QTest::newRow("8-bit source, first save") << false << QVariant() << -1 << 2 << 0 << 0 << true << true;
        QTest::newRow("8-bit source, converted") << false << QVariant() << -1 << 2 << 0 << 1 << false << true;
        QTest::newRow("16-bit source keeps its depth") << true << QVariant() << -1 << 3 << 0 << 2 << false << false;
        QTest::newRow("stored choice is offered") << true << QVariant(1) << -1 << 3 << 1 << 1 << false << true;
        QTest::newRow("caller's index wins") << true << QVariant(1) << 2 << 3 << 2 << 2 << false << false;
        QTest::newRow("index beyond the list is ignored") << false << QVariant(1) << 2 << 2 << 1 << 0 << true << true;
        // "normal" stored, then removed: the list stays on the last remaining entry.
        QTest::newRow("stored normal on 8-bit source") << false << QVariant(2) << -1 << 2 << 1 << 1 << false << true;
    }

    void tiffChoices()
    {
        QFETCH(bool, highBitDepth);
        QFETCH(QVariant, stored);
        QFETCH(int, initialIndex);
        QFETCH(int, entries);
        QFETCH(int, preselected);
        QFETCH(int, choose);
        QFETCH(bool, compression);
        QFETCH(bool, eightBit);
        // Only rows with a stored value write the key. The other rows rely on init having removed
        // it.
        if (stored.isValid())
            setSettingsValue(kTiffKey, stored);

        int amount = -1;
        int current = -1;
        QString title;
        DialogDriver driver([&](QDialog& dialog) {
            title = dialog.windowTitle();
            amount = qobject_cast<CFileSaveDialog*>(&dialog)->tiffOptionsAmount();
            auto* list = child<QComboBox>(dialog, "tiffComboBox");
            current = list->currentIndex();
            list->setCurrentIndex(choose);
            dialog.accept();
        });
        // The outputs start as the opposite of the expected values, so a dialog that left them
        // untouched would fail the comparisons.
        bool gotCompression = !compression;
        bool gotEightBit = !eightBit;
        QVERIFY(CFileSaveDialog::askTiffOptions(nullptr, highBitDepth, gotCompression, gotEightBit, initialIndex));
        QCOMPARE(title, QString("TIFF Options"));
        QCOMPARE(amount, entries);
        QCOMPARE(current, preselected);
        QCOMPARE(gotCompression, compression);
        QCOMPARE(gotEightBit, eightBit);
        // An accepted TIFF page stores the chosen index; the 16-bit row, for example, stores 2.
        QCOMPARE(getSettingsValue(kTiffKey).toInt(), choose);
    }

    // The selection is changed to 0 before Cancel. Both outputs must stay false and the stored 1
    // must remain.
    void cancelledTiffPageChangesNothing()
    {
        setSettingsValue(kTiffKey, 1);
        DialogDriver driver([](QDialog& dialog) {
            child<QComboBox>(dialog, "tiffComboBox")->setCurrentIndex(0);
            child<QPushButton>(dialog, "cancelButton")->click();
        });
        bool compression = false;
        bool eightBit = false;
        QVERIFY(!CFileSaveDialog::askTiffOptions(nullptr, true, compression, eightBit, -1));
        QVERIFY(!compression);
        QVERIFY(!eightBit);
        QCOMPARE(getSettingsValue(kTiffKey).toInt(), 1);
    }

    // Last: a script run cannot be left again within the process.
    void aScriptRunKeepsTheJpegChoiceButNotTheTiffChoice()
    {
        // Pointing the scripting instance at an existing script file turns on scripting mode for
        // the rest of the process. QtTest runs slots in declaration order, which is why this case
        // is last.
        QTemporaryDir folder;
        QFile script(folder.filePath("quiet.js"));
        QVERIFY(script.open(QIODevice::WriteOnly) && script.write("// nothing\n") > 0);
        script.close();
        ORVO_lmrv2::CScripting::getInstance()->setPathToScript(script.fileName());
        QVERIFY(ORVO_lmrv2::CScripting::getInstance()->isScriptingMode());

        DialogDriver tiff([](QDialog& dialog) {
            child<QComboBox>(dialog, "tiffComboBox")->setCurrentIndex(1);
            dialog.accept();
        });
        bool compression = true;
        bool eightBit = false;
        // In scripting mode index 1 is still returned as no compression, but the TIFF key stays
        // absent.
        QVERIFY(CFileSaveDialog::askTiffOptions(nullptr, false, compression, eightBit, -1));
        QVERIFY(!compression);
        QVERIFY(!getSettingsValue(kTiffKey).isValid());

        DialogDriver jpeg([](QDialog& dialog) {
            child<QSlider>(dialog, "jpegSlider")->setValue(90);
            dialog.accept();
        });
        int quality = 0;
        // The JPEG quality is stored even in scripting mode: the 90 set through the slider is
        // kept.
        QVERIFY(CFileSaveDialog::askJpegOptions(nullptr, quality));
        QCOMPARE(getSettingsValue(kJpegKey).toInt(), 90);
    }
};

QTEST_MAIN(TestFileSaveDialog)
#include "tst_fileSaveDialog.moc"
