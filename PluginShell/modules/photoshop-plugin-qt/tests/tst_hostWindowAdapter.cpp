// The host window adapter: the host window disabled while a modal child
// shows, the focus handed back, and Tab across the border between the
// host's controls and embedded Qt widgets.

#include "qWinWidget.h"
#include "support/fakeHostWindow.h"

#include <QDialog>
#include <QLineEdit>
#include <QtTest>

#include <memory>

// Each test builds its own HostWindowRecord, so the counts start at zero, and installs a
// FakeHostWindowScope only where a host window should be found; the runner gets the object from
// makeHostWindowAdapterTests, as the file has no QTEST_MAIN.
class TestHostWindowAdapter : public QObject
{
    Q_OBJECT

private slots:
    // With no scope alive the finder is null, so the adapter has parent window 0, and a
    // window-modal child showing and hiding must not make the adapter visible.
    void withoutHostWindowAPlainHiddenWidget()
    {
        QWinWidget adapter;
        QCOMPARE(adapter.parentWindow(), quintptr(0));
        QVERIFY(adapter.isHidden());
        QDialog dialog(&adapter);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.hide();
        QVERIFY(adapter.isHidden());
    }

    // The finder's FakeHostWindow gives the adapter its handle and its covering rectangle, and the
    // adapter is expected to call adopt on it.
    void standsForTheHostWindow()
    {
        const auto host = std::make_shared<HostWindowRecord>();
        const FakeHostWindowScope scope(host, QRect(0, 0, 640, 480));
        QWinWidget adapter;
        QCOMPARE(adapter.parentWindow(), FakeHostWindow::kHandle);
        QVERIFY(host->adopted);
        QCOMPARE(adapter.geometry(), QRect(0, 0, 640, 480));
    }

    // Four ways a modal child stops being the adapter's child; in the last, the dialog goes with
    // the adapter because the adapter is its Qt parent.
    void modalChildKeepsTheHostDisabled_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("child hides") << "hide";
        QTest::newRow("child taken away") << "reparent";
        QTest::newRow("child destroyed") << "delete";
        QTest::newRow("adapter destroyed") << "delete adapter";
    }

    void modalChildKeepsTheHostDisabled()
    {
        QFETCH(QString, ending);
        const auto host = std::make_shared<HostWindowRecord>();
        // The native window the host reports as focused before the dialog shows; the "hide" row
        // expects exactly this value to be handed back through giveFocus.
        host->focusedWindow = 0x77;
        const FakeHostWindowScope scope(host);
        // On the heap so each row can destroy the adapter or the dialog at its own point.
        auto* adapter = new QWinWidget;
        // QPointer turns null when the dialog is destroyed, so the later delete is harmless in the
        // rows that have already destroyed it.
        QPointer<QDialog> dialog = new QDialog(adapter);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(!host->enabled);
        // Only the host window is disabled; the adapter itself stays hidden.
        QVERIFY(adapter->isHidden());

        if (ending == "hide") {
            dialog->hide();
        } else if (ending == "reparent") {
            dialog->setParent(nullptr);
        } else if (ending == "delete") {
            delete dialog;
        }
        if (ending == "delete adapter")
            delete adapter;
        QVERIFY(host->enabled);
        // One disable: showing disabled the host once, and no ending disabled it again.
        QCOMPARE(host->disables, 1);
        if (ending == "hide")
            QCOMPARE(host->focusGiven, QList<quintptr>{0x77});
        // In the "hide" and "reparent" rows the dialog is still alive and is destroyed here.
        delete dialog;
        if (ending != "delete adapter")
            delete adapter;
    }

    void modelessChildLeavesTheHostEnabled()
    {
        const auto host = std::make_shared<HostWindowRecord>();
        const FakeHostWindowScope scope(host);
        QWinWidget adapter;
        QDialog dialog(&adapter);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(host->enabled);
        QCOMPARE(host->disables, 0);
        // Closing makes the host window active again; without a saved focus
        // window the host window itself gets the focus back.
        dialog.close();
        // Closing the modeless child activates the host once; with focusedWindow left at 0, the
        // host's own handle receives the focus.
        QCOMPARE(host->activations, 1);
        QCOMPARE(host->focusGiven, QList<quintptr>{FakeHostWindow::kHandle});
    }

    // Indexes into the three controls from embedControls; "expected" is the control that should
    // hold the focus afterwards, and -1 means the focus leaves for the host window.
    void tabAcrossTheBorder_data()
    {
        QTest::addColumn<int>("focused");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("expected"); // -1: the host window
        QTest::newRow("forward from the last control") << 2 << true << -1;
        QTest::newRow("forward inside") << 0 << true << 1;
        QTest::newRow("backward from the first control") << 0 << false << -1;
        QTest::newRow("backward inside") << 2 << false << 1;
    }

    void tabAcrossTheBorder()
    {
        QFETCH(int, focused);
        QFETCH(bool, forward);
        QFETCH(int, expected);
        const auto host = std::make_shared<HostWindowRecord>();
        const FakeHostWindowScope scope(host);
        QWinWidget adapter;
        const QList<QLineEdit*> controls = embedControls(adapter);
        controls.at(focused)->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), controls.at(focused));

        // Backtab is sent with Shift held, as a keyboard produces it.
        QTest::keyClick(controls.at(focused), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        forward ? Qt::NoModifier : Qt::ShiftModifier);
        if (expected < 0) {
            // Leaving past either end hands the focus to the host handle once.
            QCOMPARE(host->focusGiven, QList<quintptr>{FakeHostWindow::kHandle});
        } else {
            // Inside the row of controls Qt moves the focus itself and the host is never called.
            QVERIFY(host->focusGiven.isEmpty());
            QCOMPARE(QApplication::focusWidget(), controls.at(expected));
        }
    }

    // Focus arriving from the host by Tab lands on the first control, by Shift+Tab on the last,
    // and for any other reason on the control that had it before.
    void focusArrivingFromTheHost_data()
    {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<int>("expected"); // the control that has the focus afterwards
        QTest::newRow("Tab") << Qt::TabFocusReason << 0;
        QTest::newRow("Shift+Tab") << Qt::BacktabFocusReason << 2;
        QTest::newRow("other reason") << Qt::ActiveWindowFocusReason << 1;
    }

    void focusArrivingFromTheHost()
    {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(int, expected);
        const auto host = std::make_shared<HostWindowRecord>();
        const FakeHostWindowScope scope(host);
        QWinWidget adapter;
        const QList<QLineEdit*> controls = embedControls(adapter);
        // Control 1 is focused first so the "other reason" row can show that the previous focus is
        // kept.
        controls.at(1)->setFocus(Qt::OtherFocusReason);

        // Sent straight to the adapter, as the host's focus change would arrive.
        QFocusEvent arrival(QEvent::FocusIn, reason);
        QCoreApplication::sendEvent(&adapter, &arrival);
        QCOMPARE(QApplication::focusWidget(), controls.at(expected));
    }

private:
    // Three controls inside the adapter, shown and active.
    QList<QLineEdit*> embedControls(QWinWidget& adapter)
    {
        QList<QLineEdit*> controls;
        for (int i = 0; i < 3; ++i) {
            // Stacked 30 pixels apart, so all three fit in the adapter's 200 by 100 area.
            auto* control = new QLineEdit(&adapter);
            control->move(0, i * 30);
            controls.append(control);
        }
        adapter.resize(200, 100);
        adapter.show();
        // The adapter must be the active window for setFocus and key clicks to reach the controls;
        // a failure only warns, and the test's own checks then fail.
        QApplication::setActiveWindow(&adapter);
        if (!QTest::qWaitForWindowActive(&adapter))
            qWarning("The adapter did not become active");
        return controls;
    }
};

std::unique_ptr<QObject> makeHostWindowAdapterTests()
{
    return std::make_unique<TestHostWindowAdapter>();
}

#include "tst_hostWindowAdapter.moc"
