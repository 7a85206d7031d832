// What the user sees of a check's outcome.

#include "checkForUpdate/checkForUpdateDialog.h"
#include "checkForUpdate/checkForUpdateManager.h"

#include "utilsDll/messageBox.h"
#include "utilsDll/sharedConstants.h"

#include <QDesktopServices>
#include <QUrl>

// Without both a version and an address, no dialog appears. An empty errorText gives the
// latest-version box, for example for NoError without downloadURL, and any other errorText gives
// the error box. With both present, the dialog runs modally, and only Accepted opens the address
// through QDesktopServices.
void CCheckForUpdateManager::presentResult(const SCheckForUpdateData& data)
{
    const QString title = ORVO_lmrv2::kProductName;
    if (data.newVersion.isEmpty() || data.downloadUrl.isEmpty()) {
        if (data.errorText.isEmpty())
            ORVO_lmrv2::CMessageBox::information(m_parentWidget, title,
                                                 tr("You are using the latest version of %1.").arg(title));
        else
            ORVO_lmrv2::CMessageBox::critical(m_parentWidget, title,
                                              tr("Check for update error: %1").arg(data.errorText));
        return;
    }
    CCheckForUpdateDialog dialog(m_parentWidget, data.releaseNotes, data.newVersion);
    if (dialog.exec() == QDialog::Accepted)
        QDesktopServices::openUrl(QUrl(data.downloadUrl));
}
