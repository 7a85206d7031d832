// The choice dialog's rows, its mode and the answers it gives.

#include "qzCafDialog/cafDialog.h"

#include "moduleDownloadAddress.h"
#include "qzCafDialog/cafItem.h"

#include "caf/cafBackuper.h"
#include "caf/cafFiles.h"
#include "caf/cafModulesManager.h"
#include "utilsDll/logging.h"
#include "utilsDll/messageBox.h"
#include "utilsDll/webRedirect.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Builds the module choice dialog: one row per candidate module plus a closing row, a mode chosen
// from the candidates' install and update states, and a download manager whose progress feeds the
// rows. The constructor computes the mode before adding the rows, because addRows picks the
// closing row's text from it. In InstalledMode, exec answers with the single installed module's id
// without showing anything. Otherwise, selecting one row unchecks the others, and the remaining
// slots let scripts read and click rows by index. The rows area grows with its rows up to 450
// pixels and then scrolls.
const int kMaximumRowsHeight = 450;


} // namespace

CCafDialog::CCafDialog(const QStringList& candidates, QString* resultText, QWidget* parent)
    : ORVO_lmrv2::CBaseDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint), m_resultText(resultText)
{
    // The form must exist before the header text is set and the button connected.
    buildForm();
    m_mode = modeFor(candidates);
    if (m_mode == UpdateMode)
        m_header->setText(formText("An updated version of the following Orvo Optical Module is available."));
    connect(m_button, &QPushButton::clicked, this, &CCafDialog::onPushButtonPressed);
    // Cleared first, so a dialog closed without a choice leaves the caller an empty id.
    if (m_resultText)
        m_resultText->clear();
    // Has no parent; the destructor releases it with deleteLater.
    m_downloader = new CDowloadManager(nullptr);
    connect(m_downloader, &CDowloadManager::downloaded, this, &CCafDialog::onDownloaded);
    connect(m_downloader, &CDowloadManager::error, this, &CCafDialog::onDownloadError);
    addRows(candidates);
    // The first candidate starts checked; with no candidates, only the closing row exists and
    // starts unchecked.
    if (!m_items.isEmpty())
        m_items.first()->setChecked(true);
    fitScrollArea();
}

CCafDialog::~CCafDialog()
{
    // A download still running ends with the dialog, telling nobody: the
    // rows would otherwise process events while the dialog goes.
    m_downloader->disconnect();
    m_downloader->cancelAllDownloads();
    m_downloader->deleteLater();
}

// Each candidate is classified once: installed and current, to be updated
// (installed and out of date, or another version installed), or neither.
int CCafDialog::modeFor(const QStringList& candidates)
{
    ASSERT_X(!candidates.isEmpty(), "no candidate module to choose from");
    const QStringList installed = getInstalledCafFiles();
    int current = 0;
    int updatable = 0;
    for (const QString& id : candidates) {
        const bool update = CAFModulesManager::instance()->isModuleUpdateAvailable(id);
        if (update)
            ++updatable;
        else if (installed.contains(id + ".caf"))
            ++current;
    }
    // UpdateMode needs exactly one candidate: two candidates with one updatable fall through to
    // ChooseMode.
    if (candidates.size() == 1 && updatable == 1)
        return UpdateMode;
    // For example, ["a", "b"] with a installed and current, b not installed, and no updates gives
    // current 1 and updatable 0, so InstalledMode.
    if (current == 1 && updatable == 0)
        return InstalledMode;
    return ChooseMode;
}

void CCafDialog::addRows(const QStringList& candidates)
{
    for (const QString& id : candidates) {
        auto* item = new CCafItem(id, CAFModulesManager::instance()->moduleDescription(id), false, this);
        connect(m_downloader, &CDowloadManager::progressChanged, item, &CCafItem::onProgressChanged);
        m_items.append(item);
        m_rowsLayout->addWidget(item);
        // A separator follows every candidate row; the closing row added below has none after it.
        m_rowsLayout->addWidget(separatorLine(this, "line"));
    }
    const char* closing = m_mode == UpdateMode ? "Use current version" : "None of the above (correction won't be applied)";
    // The closing row has an empty id, which is how exec and cafID tell it apart from module rows.
    m_items.append(new CCafItem(QString(), tr(closing), true, this));
    m_rowsLayout->addWidget(m_items.last());
    for (CCafItem* item : qAsConst(m_items))
        connect(item, &CCafItem::itemSelected, this, &CCafDialog::onItemSelected);
}

void CCafDialog::fitScrollArea()
{
    int rowsHeight = 0;
    for (CCafItem* item : qAsConst(m_items))
        rowsHeight += item->height();
    // Rows of 40, 40 and 60 pixels give 140 + 15 = 155; rows totalling 900 are capped to 450 + 15
    // = 465, and the area scrolls.
    m_scrollArea->setFixedHeight(qMin(rowsHeight, kMaximumRowsHeight) + 15);
    setMaximumHeight(minimumSizeHint().height());
}

void CCafDialog::showEvent(QShowEvent* event)
{
    ORVO_lmrv2::CBaseDialog::showEvent(event);
    // Locks the size reached at the first show, so the user cannot resize the dialog.
    setFixedSize(size());
}

int CCafDialog::mode() const
{
    return m_mode;
}

int CCafDialog::exec()
{
    if (m_mode != InstalledMode)
        return ORVO_lmrv2::CBaseDialog::exec();
    QList<CCafItem*> installed;
    bool anyToUpdate = false;
    for (CCafItem* item : qAsConst(m_items)) {
        if (!item->moduleId().isEmpty() && item->state() == CCafItem::Installed)
            installed.append(item);
        anyToUpdate = anyToUpdate || item->state() == CCafItem::ToBeUpdated;
    }
    ASSERT_X(installed.size() == 1, "one installed module answers without a question");
    ASSERT_X(!anyToUpdate, "a module to update needs a question");
    // If the assertions fail with no installed row, the result text stays empty, yet Accepted is
    // still returned.
    if (m_resultText && !installed.isEmpty())
        *m_resultText = installed.last()->moduleId();
    return QDialog::Accepted;
}

QString CCafDialog::buttonText()
{
    return m_button->text();
}

int CCafDialog::cafCount()
{
    return m_items.size();
}

CCafItem* CCafDialog::itemAt(int row) const
{
    // Out-of-range rows give null, so the script slots return empty text, -1 or false instead of
    // failing.
    return row >= 0 && row < m_items.size() ? m_items.at(row) : nullptr;
}

QString CCafDialog::cafName(int row)
{
    return itemAt(row) ? itemAt(row)->text() : QString();
}

QString CCafDialog::cafID(int row)
{
    return itemAt(row) ? itemAt(row)->moduleId() : QString();
}

int CCafDialog::cafState(int row)
{
    return itemAt(row) ? itemAt(row)->state() : -1;
}

bool CCafDialog::isChecked(int row)
{
    return itemAt(row) && itemAt(row)->isChecked();
}

void CCafDialog::clickCaf(int row)
{
    if (CCafItem* item = itemAt(row))
        item->click();
}

void CCafDialog::clickOK()
{
    m_button->click();
}

void CCafDialog::onItemSelected(CCafItem* selected)
{
    for (CCafItem* item : qAsConst(m_items)) {
        // setChecked does not emit itemSelected, so unchecking the other rows cannot re-enter this
        // slot.
        if (item != selected)
            item->setChecked(false);
    }
}
