// The dialog's button: taking an installed module, or downloading the chosen
// one, and what the download's end means for the dialog.

#include "qzCafDialog/cafDialog.h"

#include "moduleDownloadAddress.h"
#include "qzCafDialog/cafItem.h"

#include "caf/cafBackuper.h"
#include "baseStandaloneApplication/globalStrings.h"
#include "caf/cafFiles.h"
#include "utilsDll/logging.h"
#include "utilsDll/messageBox.h"

#include <QPushButton>

// The one button both starts and cancels: while a download runs, a press cancels every download
// and rejects. Otherwise the last row is the closing row. When it is checked the dialog rejects,
// except in UpdateMode, where it answers the module to update without downloading. Unchecked rows
// are disabled, so the choice stays fixed during a download.
void CCafDialog::onPushButtonPressed()
{
    if (m_resultText)
        m_resultText->clear();
    if (m_downloading) {
        m_downloader->cancelAllDownloads();
        m_downloading = false;
        reject();
        return;
    }
    if (m_items.last()->isChecked()) {
        if (m_mode != UpdateMode) {
            reject();
            return;
        }
        // "Use current version": the manager loads the best installed version.
        ASSERT_X(m_items.size() == 2 && m_items.first()->state() == CCafItem::ToBeUpdated,
                 "one module to update and the closing row");
        if (m_resultText)
            *m_resultText = m_items.first()->moduleId();
        accept();
        return;
    }
    for (CCafItem* item : qAsConst(m_items)) {
        if (!item->isChecked()) {
            item->setEnabled(false);
            continue;
        }
        switch (item->state()) {
        case CCafItem::Installed:
            if (m_resultText)
                *m_resultText = item->moduleId();
            accept();
            return;
        case CCafItem::ToBeUpdated:
            // Backs up the installed file before it is overwritten; onDownloaded turns off its
            // restore on destroy once the download completes.
            m_backuper = new CCafBackuper(this, moduleFilePath(item->moduleId()));
            Q_FALLTHROUGH();
        case CCafItem::ToBeInstalled:
            // On failure startDownload has already shown its message and rejected, so nothing more
            // runs.
            if (!startDownload(item))
                return;
            break;
        default:
            ASSERT_X(false, "unknown module state");
            break;
        }
    }
}

// Returns false after a message and a reject when the id gives no URL or the downloader returns an
// empty result. On success the button reads Cancel, and m_downloading sends the next press to
// cancelling.
bool CCafDialog::startDownload(CCafItem* item)
{
    const QUrl address = moduleDownloadUrl(item->moduleId());
    if (address.isEmpty()) {
        // With no module server configured nothing is requested.
        showCritical(tr("The download failed because of a network connection issue. Please try again."));
        reject();
        return false;
    }
    if (m_downloader->download(address, moduleFilePath(item->moduleId())).isEmpty()) {
        showCritical(tr("Caf module can not be saved on your disk. Please check if you have free space."));
        reject();
        return false;
    }
    m_downloading = true;
    m_button->setText(tr("Cancel"));
    return true;
}

// The answer is the first checked row's id; no row can change its check while the download runs,
// since the others are disabled.
void CCafDialog::onDownloaded()
{
    for (CCafItem* item : qAsConst(m_items)) {
        if (item->isChecked()) {
            if (m_resultText)
                *m_resultText = item->moduleId();
            break;
        }
    }
    if (m_backuper)
        m_backuper->setRestoreOnDestroy(false);
    m_downloading = false;
    accept();
}

// The flag is cleared first so a later press does not try to cancel. Error kinds other than these
// two reject without a message.
void CCafDialog::onDownloadError(const QString&, CDowloadManager::DownloadError error)
{
    m_downloading = false;
    if (error == CDowloadManager::DownloadWriteFailed)
        showCritical(tr("The download failed because the file cannot be written on disk."));
    else if (error == CDowloadManager::DownloadFailed)
        showCritical(tr("The download failed because of a network connection issue. Please try again."));
    reject();
}

void CCafDialog::showCritical(const QString& text)
{
    ORVO_lmrv2::CMessageBox::critical(this, g_appTitle, text, QMessageBox::Ok);
}
