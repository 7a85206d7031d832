#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QPixmap>
#include <QSize>

class IRecentFilesProviderInterface;

// The start page's 3 x 3 grid: cells 0 to 7 show the recent pictures, the
// last cell opens another file. Thumbnails load one per event-loop turn.
class CRecentFilesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum EItemType { RecentFileItem = 0, OpenOtherFileItem = 1 };
    Q_ENUM(EItemType)

    static const int kGridSide = 3;
    static const int kPathRole = Qt::UserRole + 1;

    CRecentFilesModel(IRecentFilesProviderInterface* provider, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The number of the cell that opens another file.
    static int openOtherFileCell() { return kGridSide * kGridSide - 1; }

public slots:
    // Drops every loaded thumbnail and starts loading them again.
    void reloadData();
    void onModelReset();
    // Loads the thumbnail of the next recent picture, then queues the next step.
    void loadCurrentVignette();

private:
    struct Entry
    {
        QString path;
        QPixmap thumbnail;
    };

    static QSize thumbnailSizeLimit();

    IRecentFilesProviderInterface* m_provider;
    const QStringList* m_recentFiles = nullptr;
    QList<Entry> m_entries;
    int m_nextIndex = -1;
    QSize m_sizeLimit;
};

Q_DECLARE_METATYPE(CRecentFilesModel::EItemType)
