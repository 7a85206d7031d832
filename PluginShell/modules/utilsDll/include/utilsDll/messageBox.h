#pragma once

#include "utilsDll/orvoNamespace.h"
#include "utilsDll/utilsDllExport.h"

#include <QMessageBox>
#include <QObject>
#include <QPair>
#include <QQueue>
#include <QSharedPointer>

namespace ORVO_NAMESPACE {

// The one way the system shows modal message boxes. While a test script runs
// nothing is shown: standard boxes are recorded and return their default
// button, question boxes return the next answer the script queued through the
// object exposed as "messageBoxes"; a question without a queued answer fails
// the test, naming the question by its title and text.
class UTILSDLL_EXPORT CMessageBox : public QObject
{
    Q_OBJECT

public:
    enum ButtonsLayout { PlatformButtonsLayout = 0 };

    using CheckedAnswer = QPair<QMessageBox::StandardButton, bool>;

    // Creates the instance that test scripts fill, replacing the previous one.
    static void initializeScripting();
    ~CMessageBox() override;

    static QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // Yes or No.
    static QMessageBox::StandardButton yesNoMessage(QWidget* parent, const QString& title, const QString& text,
                                                    QMessageBox::StandardButton defaultButton);
    // Yes or No, and the final state of the check box.
    static CheckedAnswer yesNoMessageWithCheckBox(QWidget* parent, const QString& title, const QString& text,
                                                  const QString& checkBoxText, bool checked,
                                                  QMessageBox::StandardButton defaultButton);
    // Save, Discard ("Don't save") or Cancel.
    static QMessageBox::StandardButton saveDiscardCancelMessage(QWidget* parent, const QString& title,
                                                                const QString& text,
                                                                QMessageBox::StandardButton defaultButton,
                                                                ButtonsLayout layout = PlatformButtonsLayout);
    // True when the user chose Rotate.
    static bool rotateQuestion(QWidget* parent, const QString& title, const QString& text);

    // Answers queued by test scripts, each appended to its own queue.
    Q_INVOKABLE void setYesNoMessage(bool yes);
    Q_INVOKABLE void setYesNoMessageWithCheckBox(bool yes, bool checked);
    // 0 Save, 1 Discard, 2 Cancel; any other value fails the test.
    Q_INVOKABLE void setSaveDiscardCancelMessage(int answer);
    Q_INVOKABLE void setRotateQuestion(bool rotate);
    // How many queued answers to the save question no question has taken yet.
    Q_INVOKABLE int saveDiscardCancelAnswersLeft() const;

    static QSharedPointer<CMessageBox> sp_instance;

private:
    CMessageBox();

    static QMessageBox::StandardButton messageHelper(QWidget* parent, const QString& title, const QString& text,
                                                     QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton,
                                                     QMessageBox::Icon icon);
    static void adjustMessageLayout(QMessageBox& box);
    static int execMsgBox(QMessageBox& box);

    QQueue<CheckedAnswer> m_yesNoWithCheckBoxAnswers;
    QQueue<QMessageBox::StandardButton> m_saveDiscardCancelAnswers;
    QQueue<QMessageBox::StandardButton> m_yesNoAnswers;
    QQueue<bool> m_rotateAnswers;
};

} // namespace ORVO_NAMESPACE
