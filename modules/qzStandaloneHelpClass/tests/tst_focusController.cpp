// A group's own keyboard chain over real widgets and scene items: Tab and
// Shift+Tab wrap through the members that can take the focus, a press or
// the items' press event makes a member current, a press elsewhere leaves it.

#include "qzStandaloneHelpClass/focusController.h"

#include <QApplication>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A focusable scene item with the setFocus slot the chain calls.
class FocusableItem : public QGraphicsObject
{
    Q_OBJECT

public:
    // Without ItemIsFocusable, QGraphicsObject::setFocus would give the item no focus, and the
    // chain could not move onto it.
    FocusableItem() { setFlag(ItemIsFocusable); }
    QRectF boundingRect() const override { return QRectF(0, 0, 10, 10); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

public slots:
    // This no-argument slot hides the base overloads and passes TabFocusReason.
    void setFocus() { QGraphicsObject::setFocus(Qt::TabFocusReason); }
};

// A window of line edits: the first `members` in the chain, then one outside,
// and a label that takes no focus.
struct Panel
{
    // Members are named member0, member1 and so on, so focused() can name them. The outside edit
    // is created after the members and is not in the chain. The label takes no focus, so pressing
    // it changes nothing.
    explicit Panel(int members)
    {
        auto* layout = new QVBoxLayout(&window);
        for (int i = 0; i < members; ++i) {
            auto* edit = new QLineEdit(&window);
            edit->setObjectName(QString("member%1").arg(i));
            layout->addWidget(edit);
            edits.append(edit);
            chain.append(edit);
        }
        outside = new QLineEdit(&window);
        outside->setObjectName("outside");
        layout->addWidget(outside);
        label = new QLabel("label", &window);
        layout->addWidget(label);
    }

    // Focus moves only in an active window, so each case waits for activation before it presses or
    // tabs.
    bool show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }

    // This gives an empty string when no widget has the focus.
    QString focused() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : ""; }

    QWidget window;
    QList<QLineEdit*> edits;
    // The QPointer entries turn null when a member is deleted, which is what the "destroyed" row
    // exercises.
    QList<QPointer<QObject>> chain;
    QLineEdit* outside = nullptr;
    QLabel* label = nullptr;
};

void press(QWidget* widget)
{
    // The click lands at (3, 3), inside the widget, so the press reaches it.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
}

// The key goes to the current focus widget. Backtab is paired with Shift, as a Shift+Tab press
// arrives.
void tab(bool backwards = false)
{
    QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                    backwards ? Qt::ShiftModifier : Qt::NoModifier);
}

} // namespace

class TestFocusController : public QObject
{
    Q_OBJECT

private slots:
    // Member 2 of four is made unavailable in one of three ways. It must be skipped both forward
    // and backward.
    void tabWrapsThroughTheMembersThatCanTakeTheFocus_data()
    {
        QTest::addColumn<int>("unavailable");
        QTest::addColumn<QString>("how");
        QTest::newRow("hidden") << 2 << "hide";
        QTest::newRow("disabled") << 2 << "disable";
        QTest::newRow("destroyed") << 2 << "delete";
    }

    void tabWrapsThroughTheMembersThatCanTakeTheFocus()
    {
        QFETCH(int, unavailable);
        QFETCH(QString, how);
        Panel panel(4);
        FocusController controller(&panel.window, panel.chain);
        QVERIFY(panel.show());
        QLineEdit* member = panel.edits.at(unavailable);
        if (how == "hide")
            member->hide();
        else if (how == "disable")
            member->setEnabled(false);
        else
            delete member;

        // Starting on member1, Tab skips member2 to reach member3, then wraps to member0.
        // Shift+Tab goes from member0 back to member3, then to member1.
        press(panel.edits.at(1));
        QCOMPARE(panel.focused(), QString("member1"));
        tab();
        QCOMPARE(panel.focused(), QString("member3"));
        tab();
        QCOMPARE(panel.focused(), QString("member0"));
        tab(true);
        QCOMPARE(panel.focused(), QString("member3"));
        tab(true);
        QCOMPARE(panel.focused(), QString("member1"));
    }

    // With member0 hidden and member2 disabled, only member1 remains, so both directions stay on
    // it.
    void theOnlyMemberLeftKeepsTheFocus()
    {
        Panel panel(3);
        FocusController controller(&panel.window, panel.chain);
        QVERIFY(panel.show());
        panel.edits.at(0)->hide();
        panel.edits.at(2)->setEnabled(false);
        press(panel.edits.at(1));
        tab();
        QCOMPARE(panel.focused(), QString("member1"));
        tab(true);
        QCOMPARE(panel.focused(), QString("member1"));
    }

    void withNoMemberLeftTheTabIsPassedOn()
    {
        Panel panel(2);
        FocusController controller(&panel.window, panel.chain);
        QVERIFY(panel.show());
        press(panel.edits.at(1));
        panel.edits.at(0)->setEnabled(false);
        panel.edits.at(1)->setEnabled(false);
        QKeyEvent tabKey(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // eventFilter is called directly, so its return value shows whether the controller took
        // the Tab or left it to Qt.
        QVERIFY(!controller.eventFilter(panel.outside, &tabKey));
        // The chain was left: with a member back, Tab stays Qt's until a member is pressed.
        panel.edits.at(0)->setEnabled(true);
        QVERIFY(!controller.eventFilter(panel.outside, &tabKey));
        // After a member is pressed, the filter takes the Tab again and keeps the focus on
        // member0, the only enabled member.
        press(panel.edits.at(0));
        QVERIFY(controller.eventFilter(panel.edits.at(0), &tabKey));
        QCOMPARE(panel.focused(), QString("member0"));
    }

    void aPressOnAnotherFocusableWidgetLeavesTheChain()
    {
        Panel panel(3);
        FocusController controller(&panel.window, panel.chain);
        QVERIFY(panel.show());
        press(panel.edits.at(0));
        press(panel.outside);
        tab();
        // Qt's own order goes from the outside edit round to the first edit;
        // the chain would have gone on to member1.
        QCOMPARE(panel.focused(), QString("member0"));
    }

    // A label takes no focus, so pressing it keeps member2 current. Tab then wraps to member0.
    void aPressOnALabelKeepsTheChain()
    {
        Panel panel(3);
        FocusController controller(&panel.window, panel.chain);
        QVERIFY(panel.show());
        press(panel.edits.at(2));
        press(panel.label);
        tab();
        QCOMPARE(panel.focused(), QString("member0"));
    }

    // Items become current through the kItemPressedEvent. With third hidden, Tab from second wraps
    // to first and then goes to second, and Shift+Tab returns to first.
    void theItemsPressEventMakesAnItemCurrent()
    {
        QGraphicsScene scene;
        auto* first = new FocusableItem;
        auto* second = new FocusableItem;
        auto* third = new FocusableItem;
        for (FocusableItem* item : {first, second, third})
            scene.addItem(item);
        QGraphicsView view(&scene);
        view.show();
        QApplication::setActiveWindow(&view);
        QVERIFY(QTest::qWaitForWindowActive(&view));
        // The view is the controller's widget here. The items are already in the scene when the
        // chain is built.
        FocusController controller(&view, {first, second, third});

        third->setVisible(false);
        QEvent pressed(QEvent::Type(FocusController::kItemPressedEvent));
        QCoreApplication::sendEvent(second, &pressed);
        QTest::keyClick(&view, Qt::Key_Tab);
        QCOMPARE(scene.focusItem(), first);
        QTest::keyClick(&view, Qt::Key_Tab);
        QCOMPARE(scene.focusItem(), second);
        QTest::keyClick(&view, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(scene.focusItem(), first);
    }

    // Focus set in code on a member, not by a press or a Tab, also makes it current, and the next
    // Tab goes to member2.
    void focusGivenByOtherMeansStartsTheChain()
    {
        Panel panel(3);
        FocusController controller(&panel.window, panel.chain);
        // The window gives its first focus outside the chain.
        panel.outside->setFocus();
        QVERIFY(panel.show());
        QCOMPARE(panel.focused(), QString("outside"));
        panel.edits.at(1)->setFocus();
        tab();
        QCOMPARE(panel.focused(), QString("member2"));
    }
};

QTEST_MAIN(TestFocusController)
#include "tst_focusController.moc"
