#pragma once

#include "baseDialogs/baseDialog.h"

namespace Ui {
class aboutDlg;
}

namespace ORVO_NAMESPACE {

// The about box: product, version and build, tag line, the maker's notices
// and web link, and the credits of what the product ships.
class UTILSDLL_EXPORT CAboutDlg : public CBaseDialog
{
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    ~CAboutDlg() override;

    // Shows the dialog modally with the keyboard focus on Close.
    int myExec();
    // Appends a blank and the text to the product name; an empty text changes nothing.
    void updateProductName(const QString& addition);

private:
    QString versionLine() const;
    QString noticesText() const;

    Ui::aboutDlg* m_ui;
};

} // namespace ORVO_NAMESPACE
