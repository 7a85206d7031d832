// The fatal-error texts and their boxes.

#include "modalAnswerer.h"

#include "utilsDll/errStrings.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStorageInfo>
#include <QTranslator>
#include <QtTest>

namespace {

// Holds what the box showed while it was on screen.
struct ShownBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
    QWidget* owner = nullptr;
};

// Shows a box through `show` and reads it while it is up, then closes it.
template <class Show>
ShownBox showAndRead(Show show)
{
    ShownBox seen;
    // The callback copies the box's state and accepts it, which ends the box's modal run so that
    // show() can return.
    const ModalAnswerer<QMessageBox> reader([&seen](QMessageBox& box) {
        seen = {box.windowTitle(), box.text(), box.icon(), box.standardButtons(), box.isModal(), box.parentWidget()};
        box.accept();
    });
    show();
    return seen;
}

} // namespace

class TestErrStrings : public QObject
{
    Q_OBJECT

private slots:
    // With no translator installed, the box shows its source texts, a critical icon and only Ok,
    // and it is modal.
    void boxesCarryTheirTextsWithoutTranslation()
    {
        const ORVO_lmrv2::CErrStrings strings;
        const ShownBox box = showAndRead([&] { strings.ShowUnhandledExceptionDialog(); });
        QCOMPARE(box.title, QString("Error"));
        QCOMPARE(box.text, QString("Unhandled exception. Program will be closed."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(box.modal);
    }

    void retranslateTakesTheEnglishWording()
    {
        ORVO_lmrv2::CErrStrings strings;
        QTranslator english;
        QVERIFY(english.load(":/translations/orvo_en.qm"));
        QApplication::installTranslator(&english);
        // The translator is removed right after Retranslate, so the English texts checked below
        // must have been stored at that call.
        strings.Retranslate();
        QApplication::removeTranslator(&english);

        QCOMPARE(showAndRead([&] { strings.ShowOutOfMemoryDialog(); }).text,
                 QString("Orvo Lumaro 2 must close because there is not enough memory available.\n"
                         "Please close some other programs and try to start Orvo Lumaro 2 again."));
        QCOMPARE(showAndRead([&] { strings.ShowOutOfMemoryInPhotoshopDialog(); }).text,
                 QString("Orvo Lumaro 2 has run out of memory. The application may now become unstable. Please "
                         "close Orvo Lumaro 2 and Photoshop, quit all other programs running, and try again."));
        // The free-space text names the root of the volume holding the temporary folder, written
        // with native separators.
        const QString volume = QDir::toNativeSeparators(QStorageInfo(QDir::tempPath()).rootPath());
        QCOMPARE(showAndRead([&] { strings.ShowSmallFreeSpaceDialog(); }).text,
                 QString("Orvo Lumaro 2 cannot start since there is not enough free space on disk %1.\n"
                         "Please remove unnecessary files from the disk and try again.")
                     .arg(volume));
    }

    void copiesKeepTheirOwnTexts()
    {
        // copy is built before the French translator is installed. Assigning original to it must
        // carry the French texts over, and they must stay after original is destroyed.
        ORVO_lmrv2::CErrStrings copy;
        {
            QTranslator french;
            QVERIFY(french.load(":/translations/orvo_fr.qm"));
            QApplication::installTranslator(&french);
            ORVO_lmrv2::CErrStrings original;
            QApplication::removeTranslator(&french);
            copy = original;
            const ORVO_lmrv2::CErrStrings constructed(original);
            QCOMPARE(showAndRead([&] { constructed.ShowUnhandledExceptionDialog(); }).title, QString("Erreur"));
        }
        const ShownBox box = showAndRead([&] { copy.ShowUnhandledExceptionDialog(); });
        QCOMPARE(box.title, QString("Erreur"));
        QCOMPARE(box.text, QString::fromUtf8("Orvo Lumaro 2 doit se fermer à cause d'une exception non gérée."));
    }

    void theActiveWindowOwnsTheBox()
    {
        QWidget window;
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const ORVO_lmrv2::CErrStrings strings;
        // The box's parent is the active window.
        QCOMPARE(showAndRead([&] { strings.ShowOutOfMemoryDialog(); }).owner, &window);
    }
};

QTEST_MAIN(TestErrStrings)
#include "tst_errStrings.moc"
