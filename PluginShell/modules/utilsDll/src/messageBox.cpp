/*
 * Static message boxes that also serve a test script. While a script runs, the plain boxes only
 * record their text and return their default button. The question boxes instead take answers from
 * queues, in the order the script queued them. The script fills those queues through the setters
 * of the instance that initializeScripting creates and registers under the name "messageBoxes".
 * Without a script each box is built, given the same layout spacing, run modally and turned into a
 * standard button or a bool.
 */
#include "utilsDll/messageBox.h"

#include "applicationLook.h"
#include "utilsDll/logging.h"
#include "utilsDll/scripting.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

bool scriptIsRunning()
{
    return ORVO_lmrv2::CScripting::getInstance()->isScriptingMode();
}

// Takes the next scripted answer of one kind; an empty queue fails the test,
// naming the question that found no answer.
template <class Answer>
Answer takeScriptedAnswer(QQueue<Answer> ORVO_lmrv2::CMessageBox::*queue, const char* kind, const QString& title,
                          const QString& text)
{
    // Both a missing instance and an empty queue are reported as a script failure naming the
    // question.
    ORVO_lmrv2::CMessageBox* instance = ORVO_lmrv2::CMessageBox::sp_instance.data();
    if (!instance || (instance->*queue).isEmpty()) {
        ASSERT(false);
        ORVO_lmrv2::CScripting::getInstance()->fail(
            QStringLiteral("%1 have't got predefined value: [%2] %3").arg(QLatin1String(kind), title, text));
    }
    return (instance->*queue).dequeue();
}

QMessageBox::StandardButton yesOrNo(bool yes)
{
    return yes ? QMessageBox::Yes : QMessageBox::No;
}

} // namespace

namespace ORVO_lmrv2 {

// Stays null until initializeScripting runs, and the scripted answers live in this one instance.
QSharedPointer<CMessageBox> CMessageBox::sp_instance;

void CMessageBox::initializeScripting()
{
    // Each call replaces the instance, and the queues of the previous one are dropped with it.
    sp_instance.reset(new CMessageBox());
}

CMessageBox::CMessageBox()
{
    CScripting::getInstance()->makeObjectScriptable("messageBoxes", this);
}

CMessageBox::~CMessageBox() = default;

void CMessageBox::setYesNoMessage(bool yes)
{
    m_yesNoAnswers.enqueue(yesOrNo(yes));
}

void CMessageBox::setYesNoMessageWithCheckBox(bool yes, bool checked)
{
    m_yesNoWithCheckBoxAnswers.enqueue(CheckedAnswer(yesOrNo(yes), checked));
}

// The script codes answers as numbers: 0 is Save, 1 is Discard and 2 is Cancel. Any other number
// queues nothing and fails the script.
void CMessageBox::setSaveDiscardCancelMessage(int answer)
{
    switch (answer) {
    case 0: m_saveDiscardCancelAnswers.enqueue(QMessageBox::Save); return;
    case 1: m_saveDiscardCancelAnswers.enqueue(QMessageBox::Discard); return;
    case 2: m_saveDiscardCancelAnswers.enqueue(QMessageBox::Cancel); return;
    default:
        ASSERT(false);
        CScripting::getInstance()->fail("setSaveDiscardCancelMessage wrong predefined value");
    }
}

void CMessageBox::setRotateQuestion(bool rotate)
{
    m_rotateAnswers.enqueue(rotate);
}

// Lets a script see how many save, discard or cancel answers have not yet been taken.
int CMessageBox::saveDiscardCancelAnswersLeft() const
{
    return m_saveDiscardCancelAnswers.size();
}

QMessageBox::StandardButton CMessageBox::information(QWidget* parent, const QString& title, const QString& text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton)
{
    return messageHelper(parent, title, text, buttons, defaultButton, QMessageBox::Information);
}

QMessageBox::StandardButton CMessageBox::warning(QWidget* parent, const QString& title, const QString& text,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    return messageHelper(parent, title, text, buttons, defaultButton, QMessageBox::Warning);
}

QMessageBox::StandardButton CMessageBox::critical(QWidget* parent, const QString& title, const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton)
{
    return messageHelper(parent, title, text, buttons, defaultButton, QMessageBox::Critical);
}

QMessageBox::StandardButton CMessageBox::question(QWidget* parent, const QString& title, const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton)
{
    return messageHelper(parent, title, text, buttons, defaultButton, QMessageBox::Question);
}

// The information, warning, critical and question boxes all come here and differ only in their
// icon.
QMessageBox::StandardButton CMessageBox::messageHelper(QWidget* parent, const QString& title, const QString& text,
                                                       QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton,
                                                       QMessageBox::Icon icon)
{
    // Under a test script the box is only recorded and answers its default.
    if (scriptIsRunning()) {
        CScripting::getInstance()->addShownMessageBox(text);
        return defaultButton;
    }
    QMessageBox box(parent);
    box.setText(text);
    box.setWindowTitle(title);
    // A box without a parent gets the application look applied directly, since it has no parent to
    // take it from.
    if (!parent)
        applyApplicationLook(box);

    // A critical box that only informs closes with a "Close" button.
    if (icon == QMessageBox::Critical && buttons == QMessageBox::StandardButtons(QMessageBox::Ok))
        box.addButton(tr("Close"), QMessageBox::AcceptRole);
    else
        box.setStandardButtons(buttons);
    // The OK button is given a minimum height, whichever path above created the buttons.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setMinimumHeight(22);

    box.setDefaultButton(defaultButton);
    box.setIcon(icon);
    adjustMessageLayout(box);
    execMsgBox(box);
    return box.standardButton(box.clickedButton());
}

// A bottom margin of 5 and spacing of 20, applied to every box of this class; a box without a
// layout is left as it is.
void CMessageBox::adjustMessageLayout(QMessageBox& box)
{
    QLayout* layout = box.layout();
    if (!layout)
        return;
    QMargins margins = layout->contentsMargins();
    margins.setBottom(5);
    layout->setContentsMargins(margins);
    layout->setSpacing(20);
}

int CMessageBox::execMsgBox(QMessageBox& box)
{
    return box.exec();
}

// The answer is Yes only when the Yes button was clicked. Escape and closing the window both count
// as No. The default button must be Yes or No.
QMessageBox::StandardButton CMessageBox::yesNoMessage(QWidget* parent, const QString& title, const QString& text,
                                                      QMessageBox::StandardButton defaultButton)
{
    if (scriptIsRunning())
        return takeScriptedAnswer(&CMessageBox::m_yesNoAnswers, "yesNoMessage", title, text);

    ASSERT(defaultButton == QMessageBox::Yes || defaultButton == QMessageBox::No);
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(title);
    box.setText(text);
    // Both buttons share one role, so they stay in the order they were added.
    QPushButton* yes = box.addButton(tr("Yes"), QMessageBox::NoRole);
    QPushButton* no = box.addButton(tr("No"), QMessageBox::NoRole);
    box.setDefaultButton(defaultButton == QMessageBox::Yes ? yes : no);
    box.setEscapeButton(no);
    adjustMessageLayout(box);
    execMsgBox(box);
    return box.clickedButton() == yes ? QMessageBox::Yes : QMessageBox::No;
}

// Returns the button answer together with the check box state at the moment the box closed; a
// scripted answer supplies both.
CMessageBox::CheckedAnswer CMessageBox::yesNoMessageWithCheckBox(QWidget* parent, const QString& title,
                                                                 const QString& text, const QString& checkBoxText,
                                                                 bool checked,
                                                                 QMessageBox::StandardButton defaultButton)
{
    if (scriptIsRunning())
        return takeScriptedAnswer(&CMessageBox::m_yesNoWithCheckBoxAnswers,
                                  "yesNoMessageWithCheckBox", title, text);

    ASSERT(defaultButton == QMessageBox::Yes || defaultButton == QMessageBox::No);
    QMessageBox box(parent);
    box.setText(text);
    box.setWindowTitle(title);
    QPushButton* yes = box.addButton(tr("Yes"), QMessageBox::NoRole);
    QPushButton* no = box.addButton(tr("No"), QMessageBox::NoRole);
    // With the default asserted to be Yes or No, this picks the same button as in yesNoMessage.
    box.setDefaultButton(defaultButton == QMessageBox::No ? no : yes);
    box.setEscapeButton(no);

    // The check box sits under the text, in the cell the icon column leaves free.
    QCheckBox* checkBox = new QCheckBox(checkBoxText, &box);
    checkBox->setChecked(checked);
    QGridLayout* grid = qobject_cast<QGridLayout*>(box.layout());
    ASSERT(grid);
    if (grid) {
        QHBoxLayout* checkBoxRow = new QHBoxLayout();
        checkBoxRow->setContentsMargins(10, 0, 0, 0);
        checkBoxRow->addWidget(checkBox);
        grid->addLayout(checkBoxRow, 1, 1);
    }

    adjustMessageLayout(box);
    execMsgBox(box);
    const QMessageBox::StandardButton answer = box.clickedButton() == yes ? QMessageBox::Yes : QMessageBox::No;
    return CheckedAnswer(answer, checkBox->isChecked());
}

// The layout argument is ignored. Any close other than Save or Don't save, such as Escape, gives
// Cancel.
QMessageBox::StandardButton CMessageBox::saveDiscardCancelMessage(QWidget* parent, const QString& title,
                                                                  const QString& text,
                                                                  QMessageBox::StandardButton defaultButton,
                                                                  ButtonsLayout /*layout*/)
{
    if (scriptIsRunning())
        return takeScriptedAnswer(&CMessageBox::m_saveDiscardCancelAnswers,
                                  "saveDiscardCancelMessage", title, text);

    QMessageBox box(parent);
    box.setObjectName("saveDiscardCancelMessage");
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(title);
    box.setText(text);
    QPushButton* save = box.addButton(tr("Save"), QMessageBox::NoRole);
    save->setObjectName("saveButton");
    QPushButton* discard = box.addButton(tr("Don't save"), QMessageBox::NoRole);
    discard->setObjectName("discardButton");
    QPushButton* cancel = box.addButton(tr("Cancel"), QMessageBox::NoRole);
    cancel->setObjectName("cancelButton");

    // Any default other than Save or Discard makes Cancel the default.
    if (defaultButton == QMessageBox::Save)
        box.setDefaultButton(save);
    else if (defaultButton == QMessageBox::Discard)
        box.setDefaultButton(discard);
    else
        box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    adjustMessageLayout(box);
    execMsgBox(box);

    if (box.clickedButton() == save)
        return QMessageBox::Save;
    if (box.clickedButton() == discard)
        return QMessageBox::Discard;
    return QMessageBox::Cancel;
}

// True only when Rotate is clicked; Escape or closing the window gives false.
bool CMessageBox::rotateQuestion(QWidget* parent, const QString& title, const QString& text)
{
    if (scriptIsRunning())
        return takeScriptedAnswer(&CMessageBox::m_rotateAnswers, "rotateQuestion", title, text);

    QMessageBox box(parent);
    box.setObjectName("rotateQuestionMessage");
    box.setWindowTitle(title);
    box.setText(text);
    QPushButton* rotate = box.addButton(tr("Rotate"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(tr("Cancel"), QMessageBox::NoRole);
    box.setDefaultButton(rotate);
    box.setEscapeButton(cancel);
    adjustMessageLayout(box);
    execMsgBox(box);
    return box.clickedButton() == rotate;
}

} // namespace ORVO_lmrv2
