// The look of the windows and the window helpers.

#include "utilsDll/appLook.h"
#include "utilsDll/windowHelpers.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

namespace {

// Returns the whole file or resource as UTF-8, or empty when it cannot be opened, so a missing
// sheet compares as empty.
QString resourceText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Tests the style sheet, font, icon, centring, tooltip and close button helpers under a real
// QApplication. Some slots need a fresh process: no window icon set yet and no application fonts
// added before.
class TestAppLook : public QObject
{
    Q_OBJECT

private slots:
    void styleSheetIsDefaultThenPlatform()
    {
        QWidget widget;
        widget.setStyleSheet("QLabel{color:red;}");
        // With false, the widget's own sheet is dropped. The result is custom.qss followed by the
        // platform part, which here comes from win.qss.
        ORVO_lmrv2::setCustomStyleSheet(&widget, false, QString());
        const QString custom = resourceText(":/qss/custom.qss");
        const QString platform = resourceText(":/qss/win.qss");
        QVERIFY(!custom.isEmpty() && !platform.isEmpty());
        QCOMPARE(widget.styleSheet(), custom + platform);
    }

    void styleSheetKeepsTheWidgetsOwnWhenAsked()
    {
        QTemporaryDir folder;
        const QString extra = folder.filePath("extra.qss");
        QFile file(extra);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("QDialog{border:none;}");
        file.close();

        QWidget widget;
        widget.setStyleSheet("QLabel{color:red;}");
        // With true and an extra file, the order is the extra file, then the platform sheet, then
        // the widget's own sheet. custom.qss is not part of it.
        ORVO_lmrv2::setCustomStyleSheet(&widget, true, extra);
        QCOMPARE(widget.styleSheet(), "QDialog{border:none;}" + resourceText(":/qss/win.qss") + "QLabel{color:red;}");
    }

    void missingStyleSheetLeavesItsPartEmpty()
    {
        QWidget widget;
        // A missing file adds nothing, so only the platform part is left.
        ORVO_lmrv2::setCustomStyleSheet(&widget, false, "/no/such/sheet.qss");
        QCOMPARE(widget.styleSheet(), resourceText(":/qss/win.qss"));
    }

    void fontsAreAdded()
    {
        // The system may know these families already: count the application
        // fonts instead, whose ids are handed out in order.
        ORVO_lmrv2::loadFonts();
        const int next = QFontDatabase::addApplicationFont(":/fonts/OpenSans-Light.ttf");
        // The two fonts loadFonts added took ids 0 and 1, so this one gets 2. Id 1 having the same
        // families as this font shows which file loadFonts added second.
        QCOMPARE(next, 2);
        QVERIFY(!QFontDatabase::applicationFontFamilies(0).isEmpty());
        QCOMPARE(QFontDatabase::applicationFontFamilies(1), QFontDatabase::applicationFontFamilies(next));
    }

    void logoBecomesTheWindowIcon()
    {
        // This holds only if nothing earlier in the process set an icon.
        QVERIFY(QApplication::windowIcon().isNull());
        QVERIFY(ORVO_lmrv2::loadAppLogoIcon());
        const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        // Only the smallest and largest sizes are checked.
        QVERIFY(sizes.contains(QSize(1024, 1024)));
    }

    void dialogIsCentredOnItsScreen()
    {
        QDialog dialog;
        dialog.resize(300, 200);
        ORVO_lmrv2::centerDialogOnDesktop(&dialog);
        const QPoint screenCentre = QApplication::primaryScreen()->geometry().center();
        // A 300 by 200 dialog has its rect centre at (149, 99), so its position must be the screen
        // centre minus that.
        QCOMPARE(dialog.pos() + dialog.rect().center(), screenCentre);
    }

    void shortcutInToolTip_data()
    {
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("with shortcut") << QKeySequence("Ctrl+O") << "Open (Ctrl+O)";
        // An empty shortcut still appends empty parentheses.
        QTest::newRow("without shortcut") << QKeySequence() << "Open ()";
    }

    void shortcutInToolTip()
    {
        QFETCH(QKeySequence, shortcut);
        QFETCH(QString, toolTip);
        QAction action("Open");
        action.setShortcut(shortcut);
        ORVO_lmrv2::appendShortcutToActionToolTip(&action);
        QCOMPARE(action.toolTip(), toolTip);
    }

    // Turned off, the close button leaves the window's flags and its mapping
    // alone: the window holds back only the window system's requests to close.
    void closeButtonOnAndOff_data()
    {
        QTest::addColumn<bool>("enabledAgain");
        QTest::addColumn<bool>("fromTheWindowSystem");
        QTest::addColumn<bool>("closes");
        QTest::newRow("title bar, turned off") << false << true << false;
        QTest::newRow("title bar, turned on again") << true << true << true;
        // A close from the program itself is never held back, even while the button is off.
        QTest::newRow("the program's own close, turned off") << false << false << true;
    }

    void closeButtonOnAndOff()
    {
        QFETCH(bool, enabledAgain);
        QFETCH(bool, fromTheWindowSystem);
        QFETCH(bool, closes);
        QWidget window;
        window.show();
        // Waits until the window is exposed, so the toggling and closing below act on a mapped
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const Qt::WindowFlags flags = window.windowFlags();
        // Counts show and hide changes of the platform window; toggling the button must cause
        // none.
        QSignalSpy visibility(window.windowHandle(), &QWindow::visibleChanged);

        // Twice off is once off.
        ORVO_lmrv2::enableWindowCloseButton(window.winId(), false);
        ORVO_lmrv2::enableWindowCloseButton(window.winId(), false);
        if (enabledAgain)
            ORVO_lmrv2::enableWindowCloseButton(window.winId(), true);
        QCOMPARE(window.windowFlags(), flags);
        QCOMPARE(visibility.count(), 0);

        // The platform window's close() asks as the title bar's button does.
        if (fromTheWindowSystem)
            window.windowHandle()->close();
        else
            window.close();
        // The window stays visible exactly when the row expects the close to be held back.
        QCOMPARE(window.isVisible(), !closes);
    }
};

// QTEST_MAIN builds a QApplication, which widgets, screens and the window icon need.
QTEST_MAIN(TestAppLook)
#include "tst_appLook.moc"
