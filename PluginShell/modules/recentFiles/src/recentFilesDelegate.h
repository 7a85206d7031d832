#pragma once

#include <QItemDelegate>
#include <QList>
#include <QPixmap>

// Paints the tiles of the start page: a recent picture filling its tile with
// a drop shadow, an empty slot, or the dashed "Open other file" tile, and a
// frame round the tile under the mouse.
class CRecentFilesDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit CRecentFilesDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

public slots:
    // The file name of a recent picture as the tile's tool tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    void paintOpenOtherFile(QPainter* painter, const QStyleOptionViewItem& option, const QRect& tile) const;
    void paintPicture(QPainter* painter, const QPixmap& picture, const QRect& tile) const;
    void paintEmptySlot(QPainter* painter, const QRect& tile) const;

    QList<QPixmap> m_shadowPieces;
};
