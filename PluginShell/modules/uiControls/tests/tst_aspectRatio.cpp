// The aspect-ratio control: its rows, the custom entry typed by the user,
// and the custom ratios it keeps in the settings store.

#include "testRegistry.h"
#include "uiControls/arDelegate.h"
#include "uiControls/arWidget.h"
#include "utilsDll/settings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Exercises ARModel and ARWidget on the crop panel's list: parsing of typed ratios, the rows the
// model lays out, how the separator is drawn, the custom entry a user opens from Add Custom, and
// calls made by the program. Custom ratios persist in the settings array named here. init empties
// that array before every test, so each test starts with no stored customs. CropControl builds a
// shown, active window so that key clicks and focus changes reach the combo as they would from a
// user.
const char kCustomArray[] = "CustomAspectRatioComboboxValues";
// The nine crop ratios fill rows 0 to 8, so the separator is row 9, Add Custom row 10, and stored
// custom ratios follow from row 11 in stored order.
const int kSeparatorRow = 9;
const int kAddCustomRow = 10;
const int kFirstCustomRow = 11;

// The crop panel's list.
QList<ARRatio> cropRatios()
{
    // Rows 0 and 1 carry -1.0 and 0.0 rather than a width over height. The order fixes the row
    // numbers the tests expect: "5/4" is row 3, "2/1" row 5, "3/2" row 6 and "1/1" row 8.
    return {{"Unconstrained", -1.0}, {"Preserve", 0.0}, {"16/9", 16.0 / 9.0}, {"5/4", 1.25}, {"5/2", 2.5},
            {"2/1", 2.0},            {"3/2", 1.5},      {"4/3", 4.0 / 3.0},   {"1/1", 1.0}};
}

// Replaces the whole stored custom list. Removing the array first means a shorter list leaves no
// stale entries behind, and an empty list, as init passes, clears it. Each entry is written under
// its index with a Name and a Value.
void storeCustomRatios(const QList<ARRatio>& ratios)
{
    ORVO_lmrv2::CSettings settings;
    settings.remove(kCustomArray);
    settings.beginWriteArray(kCustomArray);
    for (int entry = 0; entry < ratios.size(); ++entry) {
        settings.setArrayIndex(entry);
        settings.setValue("Name", ratios.at(entry).text);
        settings.setValue("Value", ratios.at(entry).ratio);
    }
    settings.endArray();
}

QStringList storedCustomNames()
{
    // A fresh settings object, so a check made while a control is still alive sees what that
    // control has written by then.
    ORVO_lmrv2::CSettings settings;
    QStringList names;
    const int count = settings.beginReadArray(kCustomArray);
    for (int entry = 0; entry < count; ++entry) {
        settings.setArrayIndex(entry);
        names.append(settings.value("Name").toString());
    }
    settings.endArray();
    return names;
}

QStringList rowTexts(QComboBox* combo, int from)
{
    // Collects texts from row from to the last row. Passing kFirstCustomRow yields just the custom
    // ratios, and an empty list when there are none.
    QStringList texts;
    for (int row = from; row < combo->count(); ++row)
        texts.append(combo->itemText(row));
    return texts;
}

// A window holding the control with the crop list, shown and focused as a user finds it.
struct CropControl
{
    // The control and the line edit are children of window, so they are destroyed with the struct.
    // The line edit, moved below the combo, is only a place to send focus when a test leaves the
    // custom entry.
    CropControl()
    {
        control = new ARWidget(&window);
        other = new QLineEdit(&window);
        other->move(0, 40);
        // The same arguments as the second control in sixthCustomRatioDropsTheOldest, so every
        // control built here shows the custom section with room for five ratios.
        control->setAspectRatios(cropRatios(), true, 5, 1);
        // findChild returns the first QComboBox under the control; the tests take it to be the
        // control's list.
        combo = control->findChild<QComboBox*>();
        window.resize(240, 80);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    // The user walks down from the last given ratio to "Add Custom...".
    void startCustomEntry()
    {
        // Row 8 holds "1/1". Down from there passes over the separator, which has no item flags,
        // and lands on Add Custom. That row makes the combo editable instead of selecting a ratio,
        // and the control keeps reporting row 8 while the entry is open.
        combo->setFocus();
        combo->setCurrentIndex(kSeparatorRow - 1);
        QTest::keyClick(combo, Qt::Key_Down);
        QVERIFY(combo->isEditable());
    }

    void typeAndConfirm(const QString& text)
    {
        // Return confirms the typed text. The tests then expect the combo to leave edit mode and
        // report the parsed ratio once.
        QTest::keyClicks(combo, text);
        QTest::keyClick(combo, Qt::Key_Return);
    }

    QWidget window;
    ARWidget* control = nullptr;
    QLineEdit* other = nullptr;
    QComboBox* combo = nullptr;
};

} // namespace

class TestAspectRatio : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so no stored custom ratio carries over from one test to the
    // next or from an earlier run.
    void init() { storeCustomRatios({}); }

    void ratiosAreReducedAndCapped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("ratio");
        // Each typed text is reduced by its common divisor, written larger number first, and
        // capped at 10/1. For example, 4/6 becomes 2/3 and then 3/2, and 2/1000 becomes 1/500,
        // then 500/1, then the cap 10/1. Seven digits a side are accepted. A leading zero, eight
        // digits, no slash or nothing at all give an empty text and ratio 0.0.
        QTest::newRow("reduced") << "4/6" << "3/2" << 1.5;
        QTest::newRow("larger first") << "9/16" << "16/9" << 16.0 / 9.0;
        QTest::newRow("capped") << "50/3" << "10/1" << 10.0;
        QTest::newRow("capped after reducing") << "2/1000" << "10/1" << 10.0;
        QTest::newRow("seven digits") << "9999999/9999998" << "9999999/9999998" << 9999999.0 / 9999998.0;
        QTest::newRow("leading zero") << "0/5" << "" << 0.0;
        QTest::newRow("eight digits") << "12345678/1" << "" << 0.0;
        QTest::newRow("no slash") << "16" << "" << 0.0;
        QTest::newRow("empty") << "" << "" << 0.0;
    }
    void ratiosAreReducedAndCapped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(double, ratio);
        const ARRatio parsed = ARModel::parseRatio(typed);
        QCOMPARE(parsed.text, text);
        QCOMPARE(parsed.ratio, ratio);
    }

    void cropListRows()
    {
        storeCustomRatios({{"7/5", 1.4}});
        ARModel model(nullptr, cropRatios(), true, 5);
        // Twelve rows: the nine crop ratios, the separator, Add Custom and the one custom ratio
        // stored just above.
        QCOMPARE(model.rowCount(), 12);
        QCOMPARE(model.index(kSeparatorRow).data().toString(), QString("--separator--"));
        QCOMPARE(model.index(kAddCustomRow).data().toString(), QString("Add Custom..."));
        QCOMPARE(model.index(kFirstCustomRow).data().toString(), QString("7/5"));
        // The separator is five pixels high against 24 for a ratio row, and with no flags it can
        // be neither selected nor made current. Add Custom stays selectable so the user can pick
        // it.
        QCOMPARE(model.index(kSeparatorRow).data(Qt::SizeHintRole).toSize(), QSize(100, 5));
        QCOMPARE(model.index(0).data(Qt::SizeHintRole).toSize(), QSize(100, 24));
        QCOMPARE(model.flags(model.index(kSeparatorRow)), Qt::NoItemFlags);
        QVERIFY(model.flags(model.index(kAddCustomRow)) & Qt::ItemIsSelectable);
        // Any row answers the separator and Add Custom row numbers through these two user roles.
        QCOMPARE(model.index(3).data(Qt::UserRole + 1).toInt(), kSeparatorRow);
        QCOMPARE(model.index(3).data(Qt::UserRole + 2).toInt(), kAddCustomRow);
        // findRatio matches exactly: a value 1e-9 away from 3/2 finds no row and gives -1. Row 12
        // is past the end, so ratioAt gives -1.0 and data gives an invalid variant.
        QCOMPARE(model.findRatio(-2.0), kSeparatorRow);
        QCOMPARE(model.findRatio(0.0), 1);
        QCOMPARE(model.findRatio(1.5 + 1e-9), -1);
        QCOMPARE(model.ratioAt(12), -1.0);
        QVERIFY(!model.index(12).data().isValid());
    }

    void withoutCustomSectionNothingIsStored()
    {
        // With the custom section off, the model holds only the nine given rows and refuses every
        // way of adding or changing a row, and the settings stay untouched.
        ARModel model(nullptr, cropRatios(), false, 5);
        QCOMPARE(model.rowCount(), 9);
        QCOMPARE(model.addCustomRow(), -1);
        QVERIFY(!model.insertRows(9, 1));
        QVERIFY(!model.setData(model.index(0), "3/1"));
        QCOMPARE(model.index(0).data().toString(), QString("Unconstrained"));
        QVERIFY(storedCustomNames().isEmpty());
    }

    // The separator row, drawn in a list, is a dark line over a light one.
    void separatorIsDrawnAsTwoLines()
    {
        ARModel model(nullptr, cropRatios(), true, 5);
        QListView list;
        ARDelegate delegate;
        list.setModel(&model);
        list.setItemDelegate(&delegate);
        list.resize(140, 320);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // The row's height comes from the five-pixel size hint checked in cropListRows. middle is
        // top plus 2, the row's third pixel line, and the line below it must be the lighter one.
        // Three x positions, one just inside each end and one at the centre, check that both lines
        // span the row.
        const QRect rect = list.visualRect(model.index(kSeparatorRow));
        QCOMPARE(rect.height(), 5);
        const QImage picture = list.viewport()->grab().toImage();
        const int middle = rect.top() + rect.height() / 2;
        for (int x : {rect.left() + 1, rect.center().x(), rect.right() - 1}) {
            QCOMPARE(QColor(picture.pixel(x, middle)), QColor(40, 40, 40));
            QCOMPARE(QColor(picture.pixel(x, middle + 1)), QColor(108, 108, 108));
        }
    }

    void addCustomStartsAnEntryAndReportsNothing()
    {
        CropControl crop;
        QSignalSpy chosen(crop.control, &ARWidget::aspectRatioChanged);
        QSignalSpy automatic(crop.control, &ARWidget::autoAspectRatioChanged);
        crop.startCustomEntry();
        QCOMPARE(crop.combo->lineEdit()->text(), QString("Enter ratio (W/H)"));
        QVERIFY(crop.combo->lineEdit()->font().italic());
        // While the prompt shows, the control still reports row 8 and its ratio 1.0.
        QCOMPARE(crop.control->currentAspectRatioIndex(), kSeparatorRow - 1);
        QCOMPARE(crop.control->currentAspectRatio(), 1.0);

        // A leading zero or slash is swallowed and the prompt stays.
        QTest::keyClick(crop.combo, '0');
        QTest::keyClick(crop.combo, '/');
        QCOMPARE(crop.combo->lineEdit()->text(), QString("Enter ratio (W/H)"));

        // Deleting what was typed brings the prompt back.
        QTest::keyClick(crop.combo, '7');
        QCOMPARE(crop.combo->lineEdit()->text(), QString("7"));
        QVERIFY(!crop.combo->lineEdit()->font().italic());
        QTest::keyClick(crop.combo, Qt::Key_Backspace);
        QCOMPARE(crop.combo->lineEdit()->text(), QString("Enter ratio (W/H)"));
        QCOMPARE(chosen.size() + automatic.size(), 0);
    }

    void typedRatioThatIsListedSelectsItsRow()
    {
        CropControl crop;
        crop.startCustomEntry();
        QSignalSpy chosen(crop.control, &ARWidget::aspectRatioChanged);
        // 4/6 reduces to 3/2, the ratio of row 6, so that row becomes current, no custom row is
        // added and nothing is stored.
        crop.typeAndConfirm("4/6");
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toDouble(), 1.5);
        QVERIFY(!crop.combo->isEditable());
        QCOMPARE(crop.combo->currentIndex(), 6);
        QCOMPARE(crop.combo->count(), kFirstCustomRow);
        QVERIFY(storedCustomNames().isEmpty());
    }

    void typedNewRatioIsAddedAndStored()
    {
        CropControl crop;
        crop.startCustomEntry();
        QSignalSpy chosen(crop.control, &ARWidget::aspectRatioChanged);
        // 2/1000 is capped to 10/1, which no row holds, so it is inserted as the first custom row
        // and written to the settings.
        crop.typeAndConfirm("2/1000");
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toDouble(), 10.0);
        QCOMPARE(crop.combo->currentIndex(), kFirstCustomRow);
        QCOMPARE(crop.combo->currentText(), QString("10/1"));
        QVERIFY(!crop.combo->isEditable());
        QCOMPARE(storedCustomNames(), QStringList({"10/1"}));
    }

    // The sixth ratio pushes the oldest out; the five left are in the
    // settings at once, for the next control of the same run.
    void sixthCustomRatioDropsTheOldest()
    {
        storeCustomRatios({{"9/5", 1.8}, {"8/5", 1.6}, {"7/4", 1.75}, {"6/5", 1.2}, {"11/5", 2.2}});
        CropControl crop;
        QCOMPARE(rowTexts(crop.combo, kFirstCustomRow), QStringList({"9/5", "8/5", "7/4", "6/5", "11/5"}));
        crop.startCustomEntry();
        // 7/5 goes in at the top, and 11/5, at the end of the list, is dropped.
        crop.typeAndConfirm("7/5");
        const QStringList expected{"7/5", "9/5", "8/5", "7/4", "6/5"};
        QCOMPARE(rowTexts(crop.combo, kFirstCustomRow), expected);
        QCOMPARE(storedCustomNames(), expected);

        ARWidget next;
        next.setAspectRatios(cropRatios(), true, 5, 1);
        QCOMPARE(rowTexts(next.findChild<QComboBox*>(), kFirstCustomRow), expected);
    }

    void leavingTheEntryRestoresThePreviousRowSilently()
    {
        CropControl crop;
        crop.startCustomEntry();
        // "3/" is an unfinished ratio; leaving the entry by focus must neither parse it nor
        // signal.
        QTest::keyClicks(crop.combo, "3/");
        QSignalSpy chosen(crop.control, &ARWidget::aspectRatioChanged);
        QSignalSpy automatic(crop.control, &ARWidget::autoAspectRatioChanged);
        // Moving focus away closes the entry: the combo is no longer editable and row 8 is current
        // again.
        crop.other->setFocus(Qt::TabFocusReason);
        QVERIFY(!crop.combo->isEditable());
        QCOMPARE(crop.combo->currentIndex(), kSeparatorRow - 1);
        QCOMPARE(chosen.size() + automatic.size(), 0);
    }

    void programSelections()
    {
        // Before setAspectRatios the control has no list, yet it reports index 1 and ratio -1.0.
        ARWidget control;
        QCOMPARE(control.currentAspectRatioIndex(), 1);
        QCOMPARE(control.currentAspectRatio(), -1.0);
        control.setAspectRatios(cropRatios(), true, 5, 1);
        QCOMPARE(control.currentAspectRatioIndex(), 1);
        QSignalSpy chosen(&control, &ARWidget::aspectRatioChanged);
        QSignalSpy automatic(&control, &ARWidget::autoAspectRatioChanged);

        // setCurrentAspectRatio picks the row holding 1.25 (row 3, "5/4") without a signal. 3.7 is
        // in no row, so row 3 stays.
        control.setCurrentAspectRatio(1.25);
        QCOMPARE(control.currentAspectRatioIndex(), 3);
        control.setCurrentAspectRatio(3.7);
        QCOMPARE(control.currentAspectRatioIndex(), 3);
        QCOMPARE(chosen.size() + automatic.size(), 0);

        // With 3.7 unmatched, the emitting call still reports the current row's ratio, 1.25,
        // through aspectRatioChanged.
        control.setCurrentAspectRatioAndEmitSignal(3.7);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toDouble(), 1.25);

        // Choosing row 5 by index reports its ratio 2.0 through autoAspectRatioChanged rather than
        // aspectRatioChanged.
        control.setCurrentAspectRatioIndex(5);
        QCOMPARE(automatic.size(), 1);
        QCOMPARE(automatic.at(0).at(0).toDouble(), 2.0);
        QCOMPARE(control.currentAspectRatio(), 2.0);

        // The string "31" becomes the integer settingsFocusNumber on the inner combo once
        // applyFocusOrder runs.
        control.setProperty("FocusOrder", "31");
        control.applyFocusOrder();
        QCOMPARE(control.findChild<QComboBox*>()->property("settingsFocusNumber"), QVariant(31));
    }
};

LMRV_REGISTER_TEST(TestAspectRatio);

#include "tst_aspectRatio.moc"
