#pragma once

#include "baseDialogs/baseDialog.h"
#include "standalone/orvoImageProxy.h"

class QCheckBox;
class QPushButton;
class QWidget;

// Asks the user for the camera's original file of the open picture, whose
// EXIF data the automatic distortion correction needs, and loads them into
// the picture. Accepted only when the load worked.
class CFileSelectionForExifDialog : public ORVO_lmrv2::CBaseDialog
{
    Q_OBJECT

public:
    CFileSelectionForExifDialog(OrvoImagePtr picture, QWidget* parent);

public slots:
    void onLoadExifData();
    void onShowExplanatoryCheckBox(bool show);
    void clickOnShowExplanatoryCheckBox();
    bool isExplanatoryTextVisible();
    // Loads the named file as if the user had chosen it, without any box.
    void openFile(const QString& name);
    void clickOnCancel();
    bool isFileLoadedSuccessfully();
    bool isDialogVisible();

private:
    void buildForm();
    QString startFolder() const;

    OrvoImagePtr m_picture;
    QString m_presetFileName;
    bool m_fileLoaded = false;
    QCheckBox* m_explanationCheckBox = nullptr;
    QWidget* m_explanation = nullptr;
    QPushButton* m_openButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
