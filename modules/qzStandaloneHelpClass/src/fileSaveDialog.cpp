/*
 * Asks for the encoding options of a picture to be saved, using a stacked widget that shows either
 * a JPEG page or a TIFF page. Each static ask function builds a dialog, and the constructor first
 * loads the stored JPEG quality and TIFF choice. The function then picks the page and runs the
 * dialog modally. When the dialog is accepted, it returns the choice through its reference
 * arguments and stores it in the settings. A TIFF list index maps to a compression and 8-bit pair
 * through a fixed table, and the last entry of that table is removed from the list for pictures
 * that are not of high bit depth.
 */
#include "qzStandaloneHelpClass/fileSaveDialog.h"

#include "ui_fileSaveDialog.h"

#include "utilsDll/appLook.h"
#include "utilsDll/scripting.h"
#include "utilsDll/settings.h"

#include <QPushButton>

namespace {

const char kJpegQualityKey[] = "appJPEGCompression";
const char kTiffChoiceKey[] = "appTIFFParams";

enum Page { JpegPage = 0, TiffPage = 1 };

// The TIFF entries in list order: (compressed, converted to 8 bits).
struct TiffChoice
{
    bool compression;
    bool eightBit;
};
// The order must match the combo box entries. Because the removable entry comes last, the
// remaining indexes still point at the right pairs.
const TiffChoice kTiffChoices[] = {{true, true}, {false, true}, {false, false}};
const int kHighBitDepthEntry = 2;

QPushButton* makeButton(const QString& text, const char* name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setMinimumSize(95, 23);
    button->setMaximumSize(1000, 23);
    return button;
}

} // namespace

CFileSaveDialog::CFileSaveDialog(QWidget* parent)
    : CBaseDialog(parent, Qt::WindowSystemMenuHint), m_ui(new Ui::FileSaveDialog)
{
    m_ui->setupUi(this);
    connect(m_ui->jpegSlider, &QSlider::valueChanged, m_ui->jpegSpinBox, &QSpinBox::setValue);
    // These two connections keep the slider and the spin box equal. Setting a value they already
    // hold emits no valueChanged, so the pair does not loop.
    connect(m_ui->jpegSpinBox, qOverload<int>(&QSpinBox::valueChanged), m_ui->jpegSlider, &QSlider::setValue);

    const QVariant quality = ORVO_lmrv2::getSettingsValue(kJpegQualityKey);
    if (quality.isValid())
        m_ui->jpegSlider->setValue(quality.toInt());
    const QVariant tiffChoice = ORVO_lmrv2::getSettingsValue(kTiffChoiceKey);
    if (tiffChoice.isValid())
        m_ui->tiffComboBox->setCurrentIndex(tiffChoice.toInt());

    QPushButton* ok = makeButton(tr("Ok"), "okButton");
    QPushButton* cancel = makeButton(tr("Cancel"), "cancelButton");
    // NoRole: accept and reject are wired to the buttons by hand below.
    m_ui->buttonBox->addButton(ok, QDialogButtonBox::NoRole);
    m_ui->buttonBox->addButton(cancel, QDialogButtonBox::NoRole);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CFileSaveDialog::~CFileSaveDialog()
{
    delete m_ui;
}

void CFileSaveDialog::prepareModal(const QString& title, int page)
{
    setWindowModality(Qt::WindowModal);
    ORVO_lmrv2::setCustomStyleSheet(this, false, QString());
    setWindowTitle(title);
    m_ui->stackedWidget->setCurrentIndex(page);
}

bool CFileSaveDialog::askJpegOptions(QWidget* parent, int& quality)
{
    CFileSaveDialog dialog(parent);
    dialog.prepareModal(tr("JPEG Options"), JpegPage);
    // On cancel, `quality` and the stored setting stay as they were.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    quality = dialog.m_ui->jpegSlider->value();
    ORVO_lmrv2::setSettingsValue(kJpegQualityKey, quality);
    return true;
}

bool CFileSaveDialog::askTiffOptions(QWidget* parent, bool highBitDepth, bool& tiffCompression, bool& eightBit,
                                     int initialIndex)
{
    CFileSaveDialog dialog(parent);
    dialog.prepareModal(tr("TIFF Options"), TiffPage);
    QComboBox* list = dialog.m_ui->tiffComboBox;
    if (!highBitDepth)
        list->removeItem(kHighBitDepthEntry);
    // The index is checked against the count after the removal. For a picture that is not of high
    // bit depth, 2 is ignored, and -1 keeps the stored choice.
    if (initialIndex >= 0 && initialIndex < list->count())
        list->setCurrentIndex(initialIndex);
    if (dialog.exec() != QDialog::Accepted)
        return false;

    const int chosen = list->currentIndex();
    tiffCompression = kTiffChoices[chosen].compression;
    eightBit = kTiffChoices[chosen].eightBit;
    // Scripted runs do not overwrite the stored TIFF choice.
    if (!ORVO_lmrv2::CScripting::getInstance()->isScriptingMode())
        ORVO_lmrv2::setSettingsValue(kTiffChoiceKey, chosen);
    return true;
}

int CFileSaveDialog::tiffOptionsAmount() const
{
    // On the JPEG page the result is -1.
    return m_ui->stackedWidget->currentIndex() == TiffPage ? m_ui->tiffComboBox->count() : -1;
}
