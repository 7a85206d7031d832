#pragma once

#include <QLineEdit>
#include <QRegExpValidator>

// The line edit of a combo box entry: it first shows a prompt in italics that
// cannot be clicked into, and turns into a plain edit with the first key that
// the entry pattern allows.
class CPromptLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CPromptLineEdit(QWidget* parent = nullptr);

    void showPrompt();
    void setPromptText(const QString& text);
    // A case-sensitive regular expression that the whole entry must match.
    void setEntryPattern(const QString& pattern);
    bool isEditing() const;
    // Whether the whole text matches the entry pattern.
    bool isTextAcceptable() const;

public slots:
    void onTextChanged(const QString& text);

protected:
    bool event(QEvent* event) override;

private:
    // Ends the prompt when the key may start an entry; false when it is swallowed.
    bool startEditingWith(const QString& keyText);

    bool m_editing = false;
    QRegExpValidator m_validator;
    QString m_promptText;
};
