/*
 * Asks for the camera's original file of an edited picture and loads its EXIF data into that
 * picture. The Open button runs onLoadExifData, which takes a name preset by openFile or asks
 * through the native open dialog from a remembered folder, then accepts only when the picture
 * loaded the data. A check box shows an explanation and switches the dialog between two fixed
 * heights. The remaining public methods drive and inspect the dialog without a user.
 */
#include "qzCafDialog/fileSelectionForExifDialog.h"

#include "baseStandaloneApplication/globalStrings.h"
#include "utilsDll/appFolders.h"
#include "utilsDll/messageBox.h"
#include "utilsDll/nativeDialogs.h"
#include "utilsDll/settings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Settings key for the folder of the last chosen file; startFolder looks here first.
const char kStartFolderKey[] = "defaultOpenedDirForExifOriginalFile";
// Fixed dialog heights with the explanation shown and hidden; the constructor and
// onShowExplanatoryCheckBox pick between them.
const int kHeightWithExplanation = 315;
const int kHeightWithoutExplanation = 162;

QString formText(const char* text)
{
    return QCoreApplication::translate("FileSelectionForExifDialog", text);
}

// Shared look of Open and Cancel: at least 122 pixels wide, at most 25 high.
QPushButton* bottomButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumWidth(122);
    button->setMaximumHeight(25);
    return button;
}

} // namespace

CFileSelectionForExifDialog::CFileSelectionForExifDialog(OrvoImagePtr picture, QWidget* parent)
    : ORVO_lmrv2::CBaseDialog(parent, Qt::WindowSystemMenuHint), m_picture(std::move(picture))
{
    buildForm();
    // The explanation starts hidden and the check box starts unchecked, so the height below opens
    // the dialog at 162.
    m_explanation->hide();
    connect(m_explanationCheckBox, &QCheckBox::clicked, this, &CFileSelectionForExifDialog::onShowExplanatoryCheckBox);
    connect(m_openButton, &QPushButton::clicked, this, &CFileSelectionForExifDialog::onLoadExifData);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    setFixedHeight(m_explanationCheckBox->isChecked() ? kHeightWithExplanation : kHeightWithoutExplanation);
    m_openButton->setFocus();
}

void CFileSelectionForExifDialog::buildForm()
{
    setObjectName("FileSelectionForExifDialog");
    setWindowModality(Qt::WindowModal);
    setFixedWidth(530);
    setWindowTitle(formText("Open original image"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setContentsMargins(30, 30, 30, 30);
    auto* header = new QLabel(formText("ORVO LUMARO NEEDS TO OPEN THE ORIGINAL IMAGE FILE"), this);
    header->setObjectName("mainTextLabel");
    layout->addWidget(header);
    layout->addSpacing(10);
    m_explanationCheckBox = new QCheckBox(formText("Why do I need to do that?"), this);
    m_explanationCheckBox->setObjectName("showExplanatoryCheckBox");
    layout->addWidget(m_explanationCheckBox);

    m_explanation = new QWidget(this);
    m_explanation->setObjectName("explanationWidget");
    auto* explanationLayout = new QVBoxLayout(m_explanation);
    explanationLayout->setObjectName("verticalLayout_2");
    explanationLayout->setContentsMargins(0, 20, 0, 0);
    auto* text = new QLabel(
        formText("In order to correct optical distortion, Orvo Lumaro requires very precise information about the "
                   "shooting parameters. This information is available in the EXIF data of the file taken by your "
                   "camera, but it is not present in the current image - possibly because of modification to the "
                   "photo in another software.")
            + "\n\n" + formText("The file you will provide here will not be modified, Orvo Lumaro will only "
                                  "retrieve this data."),
        m_explanation);
    text->setObjectName("explanatoryTextLabel");
    text->setAlignment(Qt::AlignJustify | Qt::AlignVCenter);
    text->setWordWrap(true);
    explanationLayout->addWidget(text);
    layout->addWidget(m_explanation);
    layout->addStretch();

    auto* bottom = new QHBoxLayout;
    bottom->setObjectName("bottomLayout");
    bottom->addStretch();
    m_openButton = bottomButton(formText("Open"), "openPushButton", this);
    m_cancelButton = bottomButton(formText("Cancel"), "cancelPushButton", this);
    bottom->addWidget(m_openButton);
    bottom->addWidget(m_cancelButton);
    bottom->addStretch();
    layout->addLayout(bottom);
}

void CFileSelectionForExifDialog::onShowExplanatoryCheckBox(bool show)
{
    m_explanation->setVisible(show);
    setFixedHeight(show ? kHeightWithExplanation : kHeightWithoutExplanation);
}

// Tries the remembered folder first, then the folder of the picture's own file, then the sample
// pictures location when the picture is null or has no path.
QString CFileSelectionForExifDialog::startFolder() const
{
    const QString stored = ORVO_lmrv2::CSettings().value(kStartFolderKey).toString();
    if (!stored.isEmpty())
        return stored;
    if (m_picture && !m_picture->filePath().isEmpty())
        return QFileInfo(m_picture->filePath()).absolutePath();
    return ORVO_lmrv2::getSamplePicturesLocation();
}

// m_fileLoaded is reset on every press, so it tells only the last attempt. A preset name skips the
// native dialog and also the warning box, so a scripted load never waits on a user. Any chosen
// name becomes the next start folder, even when loading fails. A cancelled file dialog gives an
// empty name and rejects.
void CFileSelectionForExifDialog::onLoadExifData()
{
    QString fileName = m_presetFileName;
    if (fileName.isEmpty()) {
        // With no global strings object the open dialog gets an empty filter.
        const QString filter = g_globalStrings ? g_globalStrings->imageFilesWithRawFilter() : QString();
        fileName = ORVO_lmrv2::CNativeDialogs::getInstance()->getOpenFileName(this, tr("Load original image"),
                                                                              startFolder(), filter);
    }
    m_fileLoaded = false;
    if (!fileName.isEmpty()) {
        ORVO_lmrv2::CSettings().setValue(kStartFolderKey, QFileInfo(fileName).absolutePath());
        // A null picture counts as a failed load.
        m_fileLoaded = m_picture && m_picture->loadExif(fileName);
        if (!m_fileLoaded && m_presetFileName.isEmpty())
            ORVO_lmrv2::CMessageBox::warning(this, formText("Error"),
                                             formText("File does not contain any valid EXIF data"), QMessageBox::Ok);
    }
    if (m_fileLoaded)
        accept();
    else
        reject();
}

void CFileSelectionForExifDialog::clickOnShowExplanatoryCheckBox()
{
    m_explanationCheckBox->click();
}

// isVisibleTo judges the explanation relative to this dialog, so the answer holds while the dialog
// itself is not shown.
bool CFileSelectionForExifDialog::isExplanatoryTextVisible()
{
    return m_explanation->isVisibleTo(this);
}

// Goes through the Open button's click so the same slot runs; m_presetFileName stays set, so later
// presses also skip the file dialog.
void CFileSelectionForExifDialog::openFile(const QString& name)
{
    m_presetFileName = name;
    m_openButton->click();
}

// Rejects through the Cancel button's connection to reject.
void CFileSelectionForExifDialog::clickOnCancel()
{
    m_cancelButton->click();
}

bool CFileSelectionForExifDialog::isFileLoadedSuccessfully()
{
    return m_fileLoaded;
}

bool CFileSelectionForExifDialog::isDialogVisible()
{
    return isVisible();
}
