#pragma once

#include "uiControls/promptLineEdit.h"

// The line edit in which the user types a custom aspect ratio "W/H".
class AREdit : public CPromptLineEdit
{
    Q_OBJECT

public:
    explicit AREdit(QWidget* parent = nullptr);

    // One to seven digits without a leading zero, a slash, and again.
    static const char* ratioPattern();
};
