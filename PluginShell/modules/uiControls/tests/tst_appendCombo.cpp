// The extendable combo box: sorted rows, pinning, and the entry through
// which the user appends a text with the owner's consent.

#include "testRegistry.h"
#include "uiControls/appendComboModel.h"
#include "uiControls/appendComboWidget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Every row's display text in row order, including the separator and the append entry.
QStringList texts(const AppendComboModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.append(model.index(row).data().toString());
    return rows;
}

// A shown window with the widget over a model of b, A and c; data are the upper-case texts.
struct Presets
{
    explicit Presets(const QString& entryPattern = "^[a-z]+$")
    {
        // Mode 0 with "Add preset..." as the append entry's text.
        model = new AppendComboModel(&window, 0, "Add preset...");
        widget = new AppendComboWidget(&window);
        widget->setModel(model);
        widget->setItems({{"b", "B"}, {"A", "A"}, {"c", "C"}});
        widget->setPromptText("Enter a name");
        widget->setEntryPattern(entryPattern);
        other = new QLineEdit(&window);
        other->move(0, 40);
        combo = widget->findChild<QComboBox*>();
        window.resize(240, 80);
        window.show();
        // Makes the window active so that key clicks and focus changes reach the combo as they
        // would for a user.
        QApplication::setActiveWindow(&window);
    }

    void startEntry()
    {
        combo->setFocus();
        // Index 2 is c, the last item; Down then moves past the separator onto the append entry,
        // which must make the combo editable.
        combo->setCurrentIndex(2);
        QTest::keyClick(combo, Qt::Key_Down);
        QVERIFY(combo->isEditable());
    }

    void typeAndConfirm(const QString& text)
    {
        QTest::keyClicks(combo, text);
        QTest::keyClick(combo, Qt::Key_Return);
    }

    QWidget window;
    AppendComboModel* model = nullptr;
    AppendComboWidget* widget = nullptr;
    QLineEdit* other = nullptr;
    QComboBox* combo = nullptr;
};

// The texts the owner was asked about; the owner's answer is left as it is.
struct OwnerQuestions
{
    explicit OwnerQuestions(AppendComboWidget* widget)
    {
        // The widget is the context, so the lambda is disconnected when the widget is destroyed.
        QObject::connect(widget, &AppendComboWidget::requetToAppendData, widget,
                         [this](const QString& text, bool&, QVariant&) { texts.append(text); });
    }
    QStringList texts;
};

QList<QVariant> lastReport(const QSignalSpy& spy)
{
    // Empty when nothing was reported, so the comparison fails instead of reading last() from an
    // empty spy.
    return spy.isEmpty() ? QList<QVariant>() : spy.last();
}

} // namespace

class TestAppendCombo : public QObject
{
    Q_OBJECT

private slots:
    void itemsAreSortedAboveSeparatorAndEntry()
    {
        AppendComboModel model(nullptr, 0, "Add...");
        model.setItems({{"b", 2}, {"A", 1}, {"c", 3}});
        QCOMPARE(texts(model), QStringList({"A", "b", "c", "", "Add..."}));
        // The items come first, then the separator at row 3 with a 5-pixel-high size hint and no
        // flags, then the entry at row 4; each data value follows its text through the sort.
        QCOMPARE(model.separatorRows(), QList<int>({3}));
        QCOMPARE(model.index(3).data(Qt::SizeHintRole).toSize(), QSize(100, 5));
        QCOMPARE(model.index(0).data(Qt::SizeHintRole).toSize(), QSize(100, 24));
        QCOMPARE(model.flags(model.index(3)), Qt::NoItemFlags);
        QCOMPARE(model.itemsCount(), 3);
        QCOMPARE(model.appendRow(), 4);
        QCOMPARE(model.findText("b"), 1);
        // findText and findData search only the items, so the entry's text is not found.
        QCOMPARE(model.findText("Add..."), -1);
        QCOMPARE(model.findData(3), 2);
        QCOMPARE(model.itemAt(1).data, QVariant(2));
        // Reading a row past the items gives invalid data.
        QVERIFY(!model.itemAt(4).data.isValid());

        // Views cannot add or edit rows, and the items are set once.
        QVERIFY(!model.insertRows(0, 1));
        QVERIFY(!model.setData(model.index(0), "z"));
        model.setItems({{"z", 26}});
        QCOMPARE(texts(model), QStringList({"A", "b", "c", "", "Add..."}));
    }

    void pinnedItemStaysOnTopOfLaterAdditions()
    {
        AppendComboModel model(nullptr, 0, "Add...");
        model.setItems({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}});
        model.pinToTop(2);
        // Pinning row 2 (c) puts it above a pin separator at row 1, which moves the end separator
        // to row 6.
        QCOMPARE(texts(model), QStringList({"c", "", "a", "b", "d", "e", "", "Add..."}));
        QCOMPARE(model.pinSeparatorRow(), 1);
        // separatorRows lists the end separator first, then the pin separator.
        QCOMPARE(model.separatorRows(), QList<int>({6, 1}));
        model.appendData("Ab", 6);
        // A later addition sorts in among the unpinned rows, so Ab lands between a and b.
        QCOMPARE(texts(model), QStringList({"c", "", "a", "Ab", "b", "d", "e", "", "Add..."}));

        // Separators and the append entry are never pinned.
        model.pinToTop(7);
        model.pinToTop(1);
        QCOMPARE(texts(model).first(), QString("c"));

        model.clearItems();
        // clearItems also drops the pin and its separator, leaving only the end separator and the
        // entry.
        QCOMPARE(texts(model), QStringList({"", "Add..."}));
        QCOMPARE(model.pinSeparatorRow(), -1);
    }

    void appendingModeRefusesOrdering()
    {
        AppendComboModel model(nullptr, 1, "Add...");
        model.setItems({{"b", 2}, {"a", 1}});
        QCOMPARE(model.insertionRow(), 4);
        QCOMPARE(model.itemsCount(), -1);
        model.pinToTop(1);
        model.clearItems();
        // Mode 1 still sorts the given rows, but it answers itemsCount with -1 and ignores both
        // pinToTop and clearItems.
        QCOMPARE(texts(model), QStringList({"a", "b", "", "Add..."}));
    }

    void listedTextIsSelectedWithoutAskingTheOwner()
    {
        Presets presets;
        OwnerQuestions asked(presets.widget);
        QSignalSpy reported(presets.widget, &AppendComboWidget::currentValueChanged);
        presets.startEntry();
        // The entry shows the prompt, and nothing has been reported yet.
        QCOMPARE(presets.combo->lineEdit()->text(), QString("Enter a name"));
        QCOMPARE(reported.size(), 0);
        presets.typeAndConfirm("b");
        // A text that is already listed selects its row without asking the owner.
        QCOMPARE(asked.texts, QStringList());
        QCOMPARE(lastReport(reported), QList<QVariant>({"b", "B"}));
        QCOMPARE(presets.combo->currentIndex(), 1);
        QVERIFY(!presets.combo->isEditable());
    }

    void ownerGivesTheNewRowItsData()
    {
        Presets presets;
        connect(presets.widget, &AppendComboWidget::requetToAppendData, this,
                [](const QString& text, bool&, QVariant& data) { data = text.toUpper(); });
        QSignalSpy reported(presets.widget, &AppendComboWidget::currentValueChanged);
        presets.startEntry();
        presets.typeAndConfirm("bb");
        QCOMPARE(presets.widget->itemTexts(), QStringList({"A", "b", "bb", "c"}));
        QCOMPARE(presets.combo->currentIndex(), 2);
        QCOMPARE(lastReport(reported), QList<QVariant>({"bb", "BB"}));
    }

    void ownerRefusalKeepsThePreviousRow()
    {
        Presets presets;
        connect(presets.widget, &AppendComboWidget::requetToAppendData, this,
                [](const QString&, bool& willBeAppend, QVariant&) { willBeAppend = false; });
        QSignalSpy reported(presets.widget, &AppendComboWidget::currentValueChanged);
        presets.startEntry();
        presets.typeAndConfirm("zz");
        QCOMPARE(presets.widget->itemsCount(), 3);
        QCOMPARE(presets.combo->currentIndex(), 2);
        QCOMPARE(lastReport(reported), QList<QVariant>({"c", "C"}));
    }

    // Keys the pattern refuses are not typed, and Return passes only once
    // the whole text matches.
    void returnWaitsForAnAcceptableText()
    {
        Presets presets("^[a-z]{3}$");
        OwnerQuestions asked(presets.widget);
        presets.startEntry();
        presets.typeAndConfirm("a1b");
        // The validator refuses the 1, so the edit holds ab. Return on ab, which only partly
        // matches the pattern, keeps the combo editable and asks no one.
        QCOMPARE(presets.combo->lineEdit()->text(), QString("ab"));
        QVERIFY(presets.combo->isEditable());
        QCOMPARE(asked.texts, QStringList());
        presets.typeAndConfirm("c");
        // Adding c completes abc, so Return now asks the owner.
        QCOMPARE(asked.texts, QStringList({"abc"}));
    }

    void leavingTheEntryReportsOnlyWhenTheEditIsGone()
    {
        Presets presets;
        QSignalSpy reported(presets.widget, &AppendComboWidget::currentValueChanged);
        presets.startEntry();
        QTest::keyClicks(presets.combo, "x");
        // Moving the focus away drops the typed x and goes back to c.
        presets.other->setFocus(Qt::TabFocusReason);
        QVERIFY(!presets.combo->isEditable());
        QCOMPARE(presets.combo->currentIndex(), 2);
        QCOMPARE(reported.size(), 0);
        // The single report of c appears only once deferred deletes have run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(reported.size(), 1);
        QCOMPARE(lastReport(reported), QList<QVariant>({"c", "C"}));
    }
};

// Registers the class under the name TestAppendCombo, which is the name a first argument selects.
LMRV_REGISTER_TEST(TestAppendCombo);

#include "tst_appendCombo.moc"
