// Message boxes and file dialogs as a user meets them (no test script runs):
// buttons, defaults, Escape, check box, layout and look.

#include "modalAnswerer.h"

#include "utilsDll/messageBox.h"
#include "utilsDll/nativeDialogs.h"
#include "utilsDll/operationCompletionWaiter.h"
#include "utilsDll/scripting.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QtTest>

using ORVO_lmrv2::CMessageBox;

namespace {

// Sorts the texts so that the comparisons below do not depend on the order in which the box lays
// out its buttons.
QStringList buttonTexts(QMessageBox* box)
{
    QStringList texts;
    for (QAbstractButton* button : box->buttons())
        texts.append(button->text());
    texts.sort();
    return texts;
}

// Returns the first button whose text matches exactly, or nullptr if none does. The answer
// callbacks call click() on the result, so the text passed in must be one that the box shows.
QAbstractButton* buttonNamed(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Filled by inspectAndAnswer while the box is open, and read once the static call has returned. A
// value of -1 means it was never measured: okMinimumHeight stays -1 when the box has no Ok button.
struct SeenBox
{
    QStringList buttons;
    // Holds "objectName|text" of the focused button, or empty when nothing has focus. An unnamed
    // Yes button gives "|Yes".
    QString focused;
    QString objectName;
    QString styleSheet;
    // Qt sets WA_SetWindowIcon only when setWindowIcon was called on this widget itself, so this
    // shows whether the box got an icon of its own.
    bool ownIcon = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int bottomMargin = -1;
    int spacing = -1;
    int okMinimumHeight = -1;
    // Starts true and is ANDed once per button, so a box with no buttons also leaves it true.
    bool allNoRole = true;
};

// Notes what the box looks like, then clicks the button with that text, or
// presses Escape for an empty text.
ModalAnswerer<QMessageBox>::Answer inspectAndAnswer(SeenBox& seen, const QString& answer)
{
    // Captures seen by reference, so the SeenBox must outlive the box being answered. The answer
    // text is copied.
    return [&seen, answer](QMessageBox& box) {
        seen.buttons = buttonTexts(&box);
        // Casts the focus widget to a button and uses it without a check, so focus must be on a
        // button whenever anything has focus.
        seen.focused = box.focusWidget() ? box.focusWidget()->objectName() + '|' +
                                               qobject_cast<QAbstractButton*>(box.focusWidget())->text()
                                         : QString();
        seen.objectName = box.objectName();
        seen.styleSheet = box.styleSheet();
        seen.ownIcon = box.testAttribute(Qt::WA_SetWindowIcon);
        seen.icon = box.icon();
        // Margin and spacing are read from the box's top-level layout, which must exist.
        seen.bottomMargin = box.layout()->contentsMargins().bottom();
        seen.spacing = box.layout()->spacing();
        if (QAbstractButton* ok = box.button(QMessageBox::Ok))
            seen.okMinimumHeight = ok->minimumHeight();
        for (QAbstractButton* button : box.buttons())
            seen.allNoRole = seen.allNoRole && box.buttonRole(button) == QMessageBox::NoRole;
        // An empty answer presses Escape, which leaves the box to choose the result. For example,
        // yesNoMessage with default No answered by Escape returns No.
        if (answer.isEmpty())
            QTest::keyClick(&box, Qt::Key_Escape);
        else
            buttonNamed(&box, answer)->click();
    };
}

} // namespace

// Each slot calls the library's static dialog function directly, while a ModalAnswerer acts as the
// user on the dialog that opens. What the answerer records is compared only after the call
// returns.
class TestInteractiveDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Translations and scripts know the classes by these names.
    void classNamesKeepTheLibraryPrefix()
    {
        // className() gives the name registered in the meta-object, which keeps the ORVO_NAMESPACE
        // prefix even though the classes are reached through ORVO_lmrv2 in C++.
        QCOMPARE(CMessageBox::staticMetaObject.className(), "ORVO_NAMESPACE::CMessageBox");
        QCOMPARE(ORVO_lmrv2::CNativeDialogs::staticMetaObject.className(), "ORVO_NAMESPACE::CNativeDialogs");
        QCOMPARE(ORVO_lmrv2::CScripting::staticMetaObject.className(), "ORVO_NAMESPACE::CScripting");
        QCOMPARE(ORVO_lmrv2::COperationCompletionWaiterWithResult::staticMetaObject.className(),
                 "ORVO_NAMESPACE::COperationCompletionWaiterWithResult");
    }

    void criticalWithOkOnlyClosesWithClose()
    {
        SeenBox seen;
        const ModalAnswerer<QMessageBox> user(inspectAndAnswer(seen, "Close"));
        // With no buttons given, the box shows only Close, and clicking it yields NoButton rather
        // than a button value.
        QCOMPARE(CMessageBox::critical(nullptr, "Error", "The file is damaged."), QMessageBox::NoButton);
        QCOMPARE(seen.buttons, QStringList{"Close"});
        QCOMPARE(seen.icon, QMessageBox::Critical);
    }

    // kind indexes the boxes array in standardBoxes: 0 critical, 1 information, 2 warning, 3
    // question. Result and icon are stored as int. For example, the "warning" row calls
    // CMessageBox::warning, clicks Cancel and expects Cancel back.
    void standardBoxes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("icon");

        QTest::newRow("critical, Ok and Cancel") << 0 << "Cancel" << QStringList{"Cancel", "OK"}
                                                 << int(QMessageBox::Cancel) << int(QMessageBox::Critical);
        QTest::newRow("information") << 1 << "OK" << QStringList{"Cancel", "OK"} << int(QMessageBox::Ok)
                                     << int(QMessageBox::Information);
        QTest::newRow("warning") << 2 << "Cancel" << QStringList{"Cancel", "OK"} << int(QMessageBox::Cancel)
                                 << int(QMessageBox::Warning);
        QTest::newRow("question") << 3 << "OK" << QStringList{"Cancel", "OK"} << int(QMessageBox::Ok)
                                  << int(QMessageBox::Question);
    }

    void standardBoxes()
    {
        QFETCH(int, kind);
        QFETCH(QString, answer);
        QFETCH(QStringList, buttons);
        QFETCH(int, result);
        QFETCH(int, icon);
        using Box = QMessageBox::StandardButton (*)(QWidget*, const QString&, const QString&,
                                                    QMessageBox::StandardButtons, QMessageBox::StandardButton);
        // All four functions must share the Box signature exactly, or this array does not compile.
        const Box boxes[] = {&CMessageBox::critical, &CMessageBox::information, &CMessageBox::warning,
                             &CMessageBox::question};

        SeenBox seen;
        const ModalAnswerer<QMessageBox> user(inspectAndAnswer(seen, answer));
        // Every row passes Ok|Cancel with Ok as the default, so the sorted texts are always
        // "Cancel", "OK".
        const QMessageBox::StandardButton clicked =
            boxes[kind](nullptr, "Title", "Text", QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
        QCOMPARE(int(clicked), result);
        QCOMPARE(seen.buttons, buttons);
        QCOMPARE(int(seen.icon), icon);
        // The same layout numbers are expected for all four kinds: Ok at least 22 high, a bottom
        // margin of 5 and spacing of 20.
        QCOMPARE(seen.okMinimumHeight, 22);
        QCOMPARE(seen.bottomMargin, 5);
        QCOMPARE(seen.spacing, 20);
    }

    // A parentless information box gets its own window icon and a non-empty style sheet. A
    // parented one gets neither, and so does a yesNoMessage even without a parent.
    void onlyParentlessBoxesTakeTheApplicationLook()
    {
        SeenBox parentless;
        const ModalAnswerer<QMessageBox> parentlessUser(inspectAndAnswer(parentless, "OK"));
        CMessageBox::information(nullptr, "Title", "Text");
        QVERIFY(parentless.ownIcon);
        QVERIFY(!parentless.styleSheet.isEmpty());

        // The parent is never shown; it only makes the box a child widget.
        QWidget parent;
        SeenBox parented;
        const ModalAnswerer<QMessageBox> parentedUser(inspectAndAnswer(parented, "OK"));
        CMessageBox::information(&parent, "Title", "Text");
        QVERIFY(!parented.ownIcon);
        QVERIFY(parented.styleSheet.isEmpty());

        SeenBox question;
        const ModalAnswerer<QMessageBox> questionUser(inspectAndAnswer(question, "Yes"));
        CMessageBox::yesNoMessage(nullptr, "Title", "Text", QMessageBox::Yes);
        QVERIFY(!question.ownIcon);
        QVERIFY(question.styleSheet.isEmpty());
    }

    // Each row gives the requested default, the user's answer (empty means Escape), the expected
    // focus and the expected result.
    void yesNoMessage_data()
    {
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("result");

        QTest::newRow("Yes clicked") << int(QMessageBox::Yes) << "Yes" << "|Yes" << int(QMessageBox::Yes);
        QTest::newRow("No by default, Escape") << int(QMessageBox::No) << "" << "|No" << int(QMessageBox::No);
        // Ok is neither Yes nor No, so focus goes to No, as it does for an explicit No default.
        QTest::newRow("odd default falls to No") << int(QMessageBox::Ok) << "No" << "|No" << int(QMessageBox::No);
    }

    void yesNoMessage()
    {
        QFETCH(int, defaultButton);
        QFETCH(QString, answer);
        QFETCH(QString, focused);
        QFETCH(int, result);

        SeenBox seen;
        const ModalAnswerer<QMessageBox> user(inspectAndAnswer(seen, answer));
        const QMessageBox::StandardButton clicked = CMessageBox::yesNoMessage(
            nullptr, "Title", "Text", QMessageBox::StandardButton(defaultButton));
        QCOMPARE(int(clicked), result);
        QCOMPARE(seen.buttons, QStringList({"No", "Yes"}));
        QCOMPARE(seen.focused, focused);
        QCOMPARE(seen.icon, QMessageBox::Question);
        // Every button of the yes/no box has NoRole.
        QVERIFY(seen.allNoRole);
        QCOMPARE(seen.bottomMargin, 5);
    }

    // The check box is found by layout position: the grid item at row 1, column 1 is a layout
    // whose first item is the check box. If that shape differs, the callback returns without
    // answering and checkBoxText stays empty.
    void yesNoMessageWithCheckBox()
    {
        QString checkBoxText;
        QMargins rowMargins;
        const ModalAnswerer<QMessageBox> checkingUser([&](QMessageBox& box) {
            auto* grid = qobject_cast<QGridLayout*>(box.layout());
            QLayout* row = grid ? grid->itemAtPosition(1, 1)->layout() : nullptr;
            auto* checkBox = row ? qobject_cast<QCheckBox*>(row->itemAt(0)->widget()) : nullptr;
            if (!checkBox)
                return;
            checkBoxText = checkBox->text();
            rowMargins = row->contentsMargins();
            // The box starts unchecked (false is passed), so one click makes answer.second true.
            checkBox->click();
            buttonNamed(&box, "Yes")->click();
        });
        const CMessageBox::CheckedAnswer answer = CMessageBox::yesNoMessageWithCheckBox(
            nullptr, "Title", "Text", "Do not ask again", false, QMessageBox::No);
        QCOMPARE(answer.first, QMessageBox::Yes);
        QCOMPARE(answer.second, true);
        QCOMPARE(checkBoxText, QString("Do not ask again"));
        // The check box row is indented 10 on the left, with no other margins.
        QCOMPARE(rowMargins, QMargins(10, 0, 0, 0));

        SeenBox seen;
        const ModalAnswerer<QMessageBox> escapingUser(inspectAndAnswer(seen, ""));
        // This time the box starts checked with Yes as the default. Escape still returns No, the
        // check stays true, focus is on Yes, and unlike yesNoMessage there is no icon.
        const CMessageBox::CheckedAnswer escaped = CMessageBox::yesNoMessageWithCheckBox(
            nullptr, "Title", "Text", "Do not ask again", true, QMessageBox::Yes);
        QCOMPARE(escaped.first, QMessageBox::No);
        QCOMPARE(escaped.second, true);
        QCOMPARE(seen.focused, QString("|Yes"));
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
    }

    // The focus strings carry object names, such as "discardButton|Don't save". Escape returns
    // Cancel even when Discard is the default. An Ok default is none of the three buttons, so
    // focus goes to Cancel. Clicking "Don't save" returns Discard.
    void saveDiscardCancelMessage_data()
    {
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("result");

        QTest::newRow("Discard by default, Escape")
            << int(QMessageBox::Discard) << "" << "discardButton|Don't save" << int(QMessageBox::Cancel);
        QTest::newRow("Save by default, Save clicked")
            << int(QMessageBox::Save) << "Save" << "saveButton|Save" << int(QMessageBox::Save);
        QTest::newRow("other default, Don't save clicked")
            << int(QMessageBox::Ok) << "Don't save" << "cancelButton|Cancel" << int(QMessageBox::Discard);
    }

    void saveDiscardCancelMessage()
    {
        QFETCH(int, defaultButton);
        QFETCH(QString, answer);
        QFETCH(QString, focused);
        QFETCH(int, result);

        SeenBox seen;
        const ModalAnswerer<QMessageBox> user(inspectAndAnswer(seen, answer));
        const QMessageBox::StandardButton clicked = CMessageBox::saveDiscardCancelMessage(
            nullptr, "Title", "Text", QMessageBox::StandardButton(defaultButton), CMessageBox::PlatformButtonsLayout);
        QCOMPARE(int(clicked), result);
        QCOMPARE(seen.focused, focused);
        // The box is given an object name, which lets it be found by name.
        QCOMPARE(seen.objectName, QString("saveDiscardCancelMessage"));
        QCOMPARE(seen.buttons, QStringList({"Cancel", "Don't save", "Save"}));
        // All three buttons have NoRole.
        QVERIFY(seen.allNoRole);
    }

    // rotateQuestion returns true when Rotate is clicked and false when Escape is pressed. The
    // same SeenBox is written again by the second answerer.
    void rotateQuestion()
    {
        SeenBox seen;
        const ModalAnswerer<QMessageBox> rotatingUser(inspectAndAnswer(seen, "Rotate"));
        QVERIFY(CMessageBox::rotateQuestion(nullptr, "Title", "Text"));
        QCOMPARE(seen.objectName, QString("rotateQuestionMessage"));
        QCOMPARE(seen.buttons, QStringList({"Cancel", "Rotate"}));
        QCOMPARE(seen.focused, QString("|Rotate"));

        const ModalAnswerer<QMessageBox> cancellingUser(inspectAndAnswer(seen, ""));
        QVERIFY(!CMessageBox::rotateQuestion(nullptr, "Title", "Text"));
    }

    void cancelledFileDialogsGiveNothing()
    {
        // Both file dialogs are cancelled through reject(). A cancelled save gives an empty string
        // and a cancelled open gives an empty list. One answerer is made per call.
        const auto cancel = [](QDialog& dialog) { dialog.reject(); };
        const auto dialogs = ORVO_lmrv2::CNativeDialogs::getInstance();
        const ModalAnswerer<QDialog> savingUser(cancel);
        QCOMPARE(dialogs->getSaveFileName(nullptr, "Save", QDir::tempPath(), "Pictures (*.jpg)"), QString());
        const ModalAnswerer<QDialog> openingUser(cancel);
        QCOMPARE(dialogs->getOpenFileNames(nullptr, "Open", QDir::tempPath(), "Pictures (*.jpg)"), QStringList());
    }

    void chosenFolderIsReturned()
    {
        const QString folder = QDir::tempPath();
        const ModalAnswerer<QFileDialog> user([folder](QFileDialog& dialog) {
            // The folder is selected first and then the dialog is accepted through the QDialog
            // base.
            dialog.selectFile(folder);
            static_cast<QDialog&>(dialog).accept();
        });
        const QString chosen = ORVO_lmrv2::CNativeDialogs::getInstance()->getExistingDirectory(nullptr, "Folder",
                                                                                               folder);
        // Canonical paths are compared, so a temp path that is symlinked or spelled differently
        // still matches.
        QCOMPARE(QDir(chosen).canonicalPath(), QDir(folder).canonicalPath());
    }
};

// QTEST_MAIN creates a QApplication, which message boxes and file dialogs need.
QTEST_MAIN(TestInteractiveDialogs)
#include "tst_interactiveDialogs.moc"
