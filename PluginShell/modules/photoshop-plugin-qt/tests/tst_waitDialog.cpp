// The wait dialog while the program runs: what it says, that the user cannot
// close it, and that the host window stays disabled until the program ends.

#include "photoshopPluginApplication.h"
#include "support/fakeHostWindow.h"
#include "support/freeSpaceScope.h"
#include "support/modalWatcher.h"
#include "support/stubProgramPlan.h"

#include <QDialog>
#include <QLabel>
#include <QtTest>

#include <memory>

// What the wait dialog showed and how it answered the user.
struct WaitDialogSeen
{
    // The defaults are the opposite of what the test expects, so a watcher that never ran fails
    // every check.
    QString objectName;
    QString title;
    QString message;
    Qt::WindowModality modality = Qt::NonModal;
    bool hasCloseButton = true;
    bool fixedSize = false;
    qreal opacity = -1;
    bool hostDisabledWhileShown = false;
    bool openAfterEscape = false;
    bool openAfterClose = false;
};

class TestWaitDialog : public QObject
{
    Q_OBJECT

private slots:
    void staysWhileTheProgramRuns_data()
    {
        QTest::addColumn<bool>("showUI");
        QTest::newRow("program shows its window") << true;
        QTest::newRow("silent replay") << false;
    }

    void staysWhileTheProgramRuns()
    {
        QFETCH(bool, showUI);
        const FreeSpaceScope freeSpace;
        const auto host = std::make_shared<HostWindowRecord>();
        host->focusedWindow = 0x77;
        const FakeHostWindowScope hostScope(host);
        // Gated: the program waits until openGate, so the wait dialog is still up when the watcher
        // acts.
        const StubProgramPlan plan("double-width", true);
        const char pixels[6] = {1, 2, 3, 4, 5, 6};
        CPhotoshopPluginApplication document(2, 1, 8, pixels, 0, nullptr, std::string(), nullptr, 0, showUI,
                                             std::string("/a.psd"), std::string("13.0.0"));

        WaitDialogSeen seen;
        // The watcher's zero-interval timer fires inside the event loop that start runs while the
        // dialog is modal.
        const ModalWatcher user([&](QWidget& modal) {
            auto& dialog = static_cast<QDialog&>(modal);
            seen.objectName = dialog.objectName();
            seen.title = dialog.windowTitle();
            if (auto* label = dialog.findChild<QLabel*>("label_2"))
                seen.message = label->text();
            seen.modality = dialog.windowModality();
            seen.hasCloseButton = dialog.windowFlags() & Qt::WindowCloseButtonHint;
            seen.fixedSize = dialog.minimumSize() == dialog.maximumSize();
            seen.opacity = dialog.windowOpacity();
            seen.hostDisabledWhileShown = !host->enabled;
            // Escape and then close are tried as a user would; the dialog must stay open after
            // both.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            seen.openAfterEscape = dialog.isVisible();
            dialog.close();
            seen.openAfterClose = dialog.isVisible();
            // Opening the gate last lets the program answer, so start can return.
            plan.openGate();
        });
        QCOMPARE(document.start(), 0);

        QVERIFY(user.sawModalWindow());
        QCOMPARE(seen.objectName, QString("PhotoshopDialog"));
        QCOMPARE(seen.title, QString("Orvo Lumaro 2"));
        QCOMPARE(seen.message, QString::fromUtf8("You are currently using Orvo Lumaro 2.\n\nTo return to Photoshop, "
                                                 "press the “Save” or the “Cancel” button in the Orvo Lumaro 2 "
                                                 "window.\n"));
        QCOMPARE(seen.modality, Qt::WindowModal);
        QVERIFY(!seen.hasCloseButton);
        QVERIFY(seen.fixedSize);
        // In a silent replay the dialog is fully transparent; with the program's window shown it
        // is opaque.
        QCOMPARE(seen.opacity, showUI ? 1.0 : 0.0);
        QVERIFY(seen.hostDisabledWhileShown);
        QVERIFY(seen.openAfterEscape);
        QVERIFY(seen.openAfterClose);

        // The program has ended: the host is back, with the focus it had.
        QVERIFY(host->enabled);
        QCOMPARE(host->disables, 1);
        // The window that was focused before the start is the first one handed the focus back.
        QCOMPARE(host->focusGiven.value(0), quintptr(0x77));
        QCOMPARE(host->heldAbove, QStringList({"PhotoshopDialog"}));
        // The double-width answer turns the 2 by 1 document into 4 by 1.
        QCOMPARE(QSize(document.resultWidth(), document.resultHeight()), QSize(4, 1));
    }
};

std::unique_ptr<QObject> makeWaitDialogTests()
{
    return std::make_unique<TestWaitDialog>();
}

#include "tst_waitDialog.moc"
