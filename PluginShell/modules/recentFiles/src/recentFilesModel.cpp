/*
 * Presents the recent files as a 3 x 3 table whose cells fill from the provider's list one
 * thumbnail at a time. reloadData resets the model, and each reset after construction runs
 * loadCurrentVignette. That reads one file, then either appends its entry and signals its cell or
 * removes the file from the provider, and queues itself for the next event-loop turn. m_nextIndex
 * walks the provider's list while m_entries holds what is shown.
 */
#include "recentFilesModel.h"

#include "recentFiles/recentFiles.h"

#include "thumbnailReader.h"
#include "utilsDll/logging.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Thumbnails are capped at this share of the largest screen: 1920 x 1080 gives a 576 x 324 limit.
const double kThumbnailScreenShare = 0.3;

} // namespace

CRecentFilesModel::CRecentFilesModel(IRecentFilesProviderInterface* provider, QObject* parent)
    : QAbstractTableModel(parent), m_provider(provider), m_sizeLimit(thumbnailSizeLimit())
{
    qRegisterMetaType<EItemType>("CRecentFilesModel::EItemType");
    // Building the model fetches the list only; the first thumbnails are read
    // when the page is first shown.
    reloadData();
    connect(this, &QAbstractItemModel::modelReset, this, &CRecentFilesModel::onModelReset);
}

int CRecentFilesModel::rowCount(const QModelIndex&) const
{
    return kGridSide;
}

int CRecentFilesModel::columnCount(const QModelIndex&) const
{
    return kGridSide;
}

QVariant CRecentFilesModel::data(const QModelIndex& index, int role) const
{
    const int cell = index.row() * kGridSide + index.column();
    // Answered before the range check, so every cell has a type even when no entry is loaded for
    // it.
    if (role == Qt::UserRole)
        return QVariant::fromValue(cell == openOtherFileCell() ? OpenOtherFileItem : RecentFileItem);
    if (cell < 0 || cell >= m_entries.size())
        return QVariant();
    if (role == Qt::DecorationRole)
        return m_entries.at(cell).thumbnail;
    if (role == kPathRole)
        return m_entries.at(cell).path;
    return QVariant();
}

void CRecentFilesModel::reloadData()
{
    beginResetModel();
    ASSERT_X(m_provider, "no recent files provider");
    // Keeps the address of the provider's own list, so removals made through the provider are seen
    // here.
    m_recentFiles = m_provider ? &m_provider->getRecentFiles() : nullptr;
    m_nextIndex = 0;
    m_entries.clear();
    endResetModel();
}

void CRecentFilesModel::onModelReset()
{
    loadCurrentVignette();
}

void CRecentFilesModel::loadCurrentVignette()
{
    ASSERT_X_RETURN(m_recentFiles, "no recent files list");
    // A stored list may hold more entries than the grid shows: the chain ends
    // once the grid is full.
    if (m_entries.size() >= CRecentFiles::kMaxRecentFiles || m_nextIndex >= m_recentFiles->size())
        return;

    const int loadedBefore = m_entries.size();
    const QString path = m_recentFiles->at(m_nextIndex);
    QPixmap thumbnail = readThumbnail(path, m_sizeLimit);
    if (!thumbnail.isNull()) {
        // Shrinks a larger result to cover the limit, e.g. 4000 x 3000 under 576 x 324 becomes 576
        // x 432, so the delegate can still crop it to fill a tile.
        if (!m_sizeLimit.isEmpty()
            && (thumbnail.width() > m_sizeLimit.width() || thumbnail.height() > m_sizeLimit.height()))
            thumbnail = thumbnail.scaled(m_sizeLimit, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        m_entries.append({path, thumbnail});
        const int n = m_entries.size();
        const QModelIndex cell = index((n - 1) / kGridSide, (n - 1) % kGridSide);
        emit dataChanged(cell, cell);
    } else {
        LOG_DEBUG(QStringLiteral("Error loading file for recent files widget: %1").arg(path));
        m_provider->removeRecentFile(m_nextIndex);
    }
    // After a removal the next entry has moved up to the same index.
    m_nextIndex += m_entries.size() - loadedBefore;
    // Queued rather than called, so the view can paint between reads; nothing is queued once the
    // list or the grid is exhausted.
    if (m_nextIndex < m_recentFiles->size() && m_entries.size() < CRecentFiles::kMaxRecentFiles)
        QMetaObject::invokeMethod(this, &CRecentFilesModel::loadCurrentVignette, Qt::QueuedConnection);
}

QSize CRecentFilesModel::thumbnailSizeLimit()
{
    QSize largest;
    for (const QScreen* screen : QGuiApplication::screens())
        largest = largest.expandedTo(screen->geometry().size());
    // With no screens the limit is empty, and readThumbnail then decodes pictures at full size.
    if (largest.isEmpty())
        return QSize();
    return QSize(qRound(largest.width() * kThumbnailScreenShare), qRound(largest.height() * kThumbnailScreenShare));
}
