#pragma once

#include <QList>
#include <QMap>
#include <QStringListModel>
#include <QVariant>

// The rows of an extendable list: [a pinned item and its separator,] the
// items in case-insensitive order, a separator, and the entry through which
// the user appends a text. Rows change only through setItems, appendData,
// pinToTop and clearItems: the standard insert and edit paths are refused.
// Mode 0 is the working mode; mode 1 appends at the end and refuses sorting,
// pinning and clearing.
class AppendComboModel : public QStringListModel
{
    Q_OBJECT

public:
    struct Item
    {
        QString text;
        QVariant data;
    };

    AppendComboModel(QObject* parent, int mode, const QString& appendText);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Ascending order sorts the items by text, ignoring case; descending sorts nothing.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Allowed once, before any other change.
    void setItems(const QMap<QString, QVariant>& items);
    void appendData(const QString& text, const QVariant& data);
    void pinToTop(int row);
    // Removes every item, keeping the separator and the append entry.
    void clearItems();

    // Separators and the append entry excluded; -1 when none matches.
    int findText(const QString& text) const;
    int findData(const QVariant& data) const;
    Item itemAt(int row) const;
    void setDataForText(const QString& text, const QVariant& data);
    void setItemData(int row, const QVariant& data);
    QStringList itemTexts() const;
    int itemsCount() const;
    QList<int> separatorRows() const;
    int appendRow() const;
    int mode() const;
    int insertionRow() const;
    int pinSeparatorRow() const;
    int trailingSeparatorRow() const;
    int firstItemRow() const;

private:
    bool isSeparatorRow(int row) const;
    void insertPinSeparator();

    QList<Item> m_items;
    int m_insertionRow = 0;
    int m_mode = 0;
    bool m_filled = false;
    QString m_appendText;
    bool m_pinned = false;
    int m_pinSeparatorRow = -1;
};
