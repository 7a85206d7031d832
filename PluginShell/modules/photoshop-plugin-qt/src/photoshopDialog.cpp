/*
 * Builds the wait dialog from its form and puts the product name in the title and in both
 * placeholders of the second label. It is window-modal, so it blocks only its parent's window.
 */
#include "photoshopDialog.h"

#include "ui_photoshopDialog.h"
#include "utilsDll/appLook.h"
#include "utilsDll/sharedConstants.h"

namespace ORVO_NAMESPACE {

CPhotoshopDialog::CPhotoshopDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_ui(std::make_unique<Ui::PhotoshopDialog>())
{
    m_ui->setupUi(this);
    const QString product = QString::fromUtf8(kProductName);
    setWindowTitle(product);
    m_ui->label_2->setText(m_ui->label_2->text().arg(product, product));
    setWindowModality(Qt::WindowModal);
    setCustomStyleSheet(this);
}

CPhotoshopDialog::~CPhotoshopDialog() = default;

void CPhotoshopDialog::reject() {}

} // namespace ORVO_NAMESPACE
