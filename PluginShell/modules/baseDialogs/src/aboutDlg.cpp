/*
 * Fills the about box's texts once, in the constructor: the version line from fixed constants, the
 * home-page link from the redirect address, and the notices from the form's template followed by
 * the translated credits. The stylings follow. myExec and updateProductName only change the
 * finished widgets.
 */
#include "baseDialogs/aboutDlg.h"

#include "ui_aboutDlg.h"
#include "utilsDll/sharedConstants.h"
#include "utilsDll/appLook.h"
#include "utilsDll/webRedirect.h"

#include <QStringList>

namespace {

// versionLine joins these with dots: 2, 5, 2 and 37 give "Version 2.5.2 / Build 37".
const int kVersionMajor = 2;
const int kVersionMinor = 5;
const int kVersionRevision = 2;
const int kBuildNumber = 37;
// Fills the %1 of the notices template; the window title takes kProductName instead.
const char kProductNameWithoutVersion[] = "Orvo Lumaro";

// What the product ships from others, one credit per line.
const char* const kCredits[] = {
    QT_TRANSLATE_NOOP("aboutDlg", "Lens calibration data: Lensfun database (lensfun.github.io, Debian package "
                                  "liblensfun-data-v1), CC BY-SA 3.0; our calibration list and modules are "
                                  "adapted from it under the same licence."),
};

} // namespace

namespace ORVO_lmrv2 {

CAboutDlg::CAboutDlg(QWidget* parent)
    : CBaseDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint), m_ui(new Ui::aboutDlg)
{
    // setupUi must run first, because the following lines read and rewrite texts the form put into
    // the labels, such as their %1 placeholders.
    m_ui->setupUi(this);
    setWindowTitle(windowTitle().arg(kProductName));
    m_ui->aboutLabel->setText(versionLine());
    m_ui->lbVisitOrvoHomePage->setText(m_ui->lbVisitOrvoHomePage->text().arg(getWebRedirectUrl(HomePage, true)));
    m_ui->lbVisitOrvoPatentsPage->setText(noticesText());

    setCustomStyleSheet(this, false, QString());
    m_ui->label_3->setStyleSheet("font-size: 20px; font-weight: bold; font-family: \"OpenSansLight\";");
    m_ui->verticalLabel->setStyleSheet("background:black; font-family: \"OpenSansLight\";");
    m_ui->verticalLabel->setLeftMargin(12);
    m_ui->verticalLabel->setTopMargin(2);
}

CAboutDlg::~CAboutDlg()
{
    delete m_ui;
}

QString CAboutDlg::versionLine() const
{
    const QString version = QStringList{QString::number(kVersionMajor), QString::number(kVersionMinor),
                                        QString::number(kVersionRevision)}
                                .join('.');
    return tr("Version") + ' ' + version + " / " + tr("Build") + ' ' + QString::number(kBuildNumber);
}

QString CAboutDlg::noticesText() const
{
    QStringList lines{m_ui->lbVisitOrvoPatentsPage->text().arg(kProductNameWithoutVersion)};
    for (const char* credit : kCredits)
        lines.append(QCoreApplication::translate("aboutDlg", credit).toHtmlEscaped());
    return lines.join("<br>");
}

int CAboutDlg::myExec()
{
    m_ui->buttonClose->setFocus();
    return exec();
}

void CAboutDlg::updateProductName(const QString& addition)
{
    // Each call appends to the label's current text, so repeated non-empty additions pile up.
    if (!addition.isEmpty())
        m_ui->label_1->setText(m_ui->label_1->text() + ' ' + addition);
}

} // namespace ORVO_lmrv2
