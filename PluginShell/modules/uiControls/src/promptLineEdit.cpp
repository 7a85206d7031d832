/*
 * A line edit that shows an italic prompt over a transparent base until the user types a key that
 * the entry pattern can start with. That key clears the edit, turns the font upright and installs
 * the validator. While the prompt shows, event swallows mouse presses and double clicks and drops
 * keys that startEditingWith rejects. Emptying the entry while editing brings the prompt back
 * through onTextChanged.
 */
#include "uiControls/promptLineEdit.h"

#include <QKeyEvent>

CPromptLineEdit::CPromptLineEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &CPromptLineEdit::onTextChanged);
}

void CPromptLineEdit::showPrompt()
{
    setFocus();
    QFont italic = font();
    italic.setItalic(true);
    setFont(italic);
    setText(m_promptText);
    setCursorPosition(0);
    QPalette transparentBase = palette();
    transparentBase.setBrush(QPalette::Base, QBrush(Qt::transparent, Qt::SolidPattern));
    setPalette(transparentBase);
    m_editing = false;
}

void CPromptLineEdit::setPromptText(const QString& text)
{
    m_promptText = text;
}

void CPromptLineEdit::setEntryPattern(const QString& pattern)
{
    // The pattern is case-sensitive and decides both the first key and, once startEditingWith
    // installs the validator, all later typing.
    m_validator.setRegExp(QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp));
}

bool CPromptLineEdit::isEditing() const
{
    return m_editing;
}

bool CPromptLineEdit::isTextAcceptable() const
{
    QString entry = text();
    int position = 0;
    // Validates a copy of the text, using the same validator whether or not it is installed yet.
    return m_validator.validate(entry, position) == QValidator::Acceptable;
}

void CPromptLineEdit::onTextChanged(const QString& text)
{
    // Deleting the whole entry brings the prompt back.
    if (text.isEmpty() && cursorPosition() == 0 && m_editing)
        showPrompt();
}

bool CPromptLineEdit::event(QEvent* event)
{
    if (!m_editing) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::KeyPress:
            // A key that cannot start a valid entry is eaten. An accepted key goes on to QLineEdit
            // and is typed into the edit that was just cleared.
            if (!startEditingWith(static_cast<QKeyEvent*>(event)->text()))
                return true;
            break;
        default:
            break;
        }
    }
    return QLineEdit::event(event);
}

bool CPromptLineEdit::startEditingWith(const QString& keyText)
{
    QString candidate = keyText;
    int position = 0;
    // An Intermediate result counts as a valid start, so a pattern needing three letters still
    // accepts the first one.
    if (m_validator.validate(candidate, position) == QValidator::Invalid)
        return false;
    clear();
    m_editing = true;
    setValidator(&m_validator);
    QFont upright = font();
    upright.setItalic(false);
    setFont(upright);
    return true;
}
