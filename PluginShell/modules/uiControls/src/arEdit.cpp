/*
 * A line edit that prompts for a W/H ratio and checks it against ratioPattern.
 */
#include "uiControls/arEdit.h"

AREdit::AREdit(QWidget* parent) : CPromptLineEdit(parent)
{
    setPromptText(tr("Enter ratio (W/H)"));
    setEntryPattern(ratioPattern());
}

const char* AREdit::ratioPattern()
{
    // Each side has one to seven digits with no leading zero, so neither side is ever zero.
    return "^([1-9][0-9]{0,6})/([1-9][0-9]{0,6})$";
}
