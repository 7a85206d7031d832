/*
 * Keeps the combo box rows in one list, m_items, in which the working mode ends with an empty-text
 * separator and the append entry, so trailingSeparatorRow and appendRow are derived from its size.
 * setItems fills the list once. Then appendData, pinToTop and clearItems reshape it, each inside
 * the model's begin/end notifications, and each change that can alter the order is followed by a
 * sort that rearranges items in place. m_insertionRow and m_pinSeparatorRow record where new items
 * go and where the pinned block ends, and views only read through data, flags and rowCount.
 */
#include "uiControls/appendComboModel.h"

#include "utilsDll/logging.h"

#include <QSize>

#include <algorithm>

namespace {

// Any other mode value takes the non-working branches below.
const int kWorkingMode = 0;

// Case-insensitive order for std::sort. QMap hands keys "B" and "a" over as B, a, and sorting
// turns them into a, B.
bool textLess(const AppendComboModel::Item& first, const AppendComboModel::Item& second)
{
    return QString::compare(first.text, second.text, Qt::CaseInsensitive) < 0;
}

} // namespace

AppendComboModel::AppendComboModel(QObject* parent, int mode, const QString& appendText)
    : QStringListModel(parent), m_mode(mode), m_appendText(appendText)
{
}

int AppendComboModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

QVariant AppendComboModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_items.at(index.row()).text;
    // Separators get a 5-pixel height hint, so they show as a thin line between 24-pixel rows.
    if (role == Qt::SizeHintRole)
        return isSeparatorRow(index.row()) ? QSize(100, 5) : QSize(100, 24);
    return QVariant();
}

// Refused so that a view or an editable combo box cannot rewrite a row behind the bookkeeping of
// m_insertionRow and m_pinSeparatorRow.
bool AppendComboModel::setData(const QModelIndex&, const QVariant&, int)
{
    ASSERT_X(false, "rows change only through the model's own operations");
    return false;
}

bool AppendComboModel::insertRows(int, int, const QModelIndex&)
{
    ASSERT_X(false, "rows change only through the model's own operations");
    return false;
}

Qt::ItemFlags AppendComboModel::flags(const QModelIndex& index) const
{
    // With no flags, a separator cannot be selected or chosen from the list.
    if (index.isValid() && isSeparatorRow(index.row()))
        return Qt::NoItemFlags;
    return QStringListModel::flags(index);
}

void AppendComboModel::sort(int, Qt::SortOrder order)
{
    const bool sortable = m_mode == kWorkingMode;
    ASSERT_X(sortable, "only the working mode sorts");
    // With only the separator and the append entry there is nothing to sort or report.
    if (sortable && m_items.size() == 2)
        return;
    if (sortable && order == Qt::AscendingOrder) {
        // The pin separator has an empty text and so stays first of the range.
        const int first = m_pinned ? 1 : 0;
        const int end = trailingSeparatorRow();
        if (first < end)
            std::sort(m_items.begin() + first, m_items.begin() + end, textLess);
    }
    // std::sort moved rows without move notifications, so every row is reported changed and views
    // read them again.
    if (!m_items.isEmpty())
        emit dataChanged(index(0), index(m_items.size() - 1));
}

void AppendComboModel::setItems(const QMap<QString, QVariant>& items)
{
    ASSERT_X(!m_filled, "the items are set once");
    if (m_filled)
        return;
    m_filled = true;
    beginResetModel();
    for (auto item = items.constBegin(); item != items.constEnd(); ++item)
        m_items.append({item.key(), item.value()});
    m_items.append({QString(), QVariant()});
    m_items.append({m_appendText, QVariant()});
    // The working mode inserts at the top and leaves placement to sort. The other mode's insertion
    // row is the current size, which is past the append entry.
    m_insertionRow = m_mode == kWorkingMode ? 0 : m_items.size();
    endResetModel();
    sort(0);
}

void AppendComboModel::appendData(const QString& text, const QVariant& data)
{
    // Clamped so that the insert position never lies outside the list.
    const int row = qBound(0, m_insertionRow, m_items.size());
    beginInsertRows(QModelIndex(), row, row);
    m_items.insert(row, {text, data});
    endInsertRows();
    // A pinned item that was alone gets its separator when a second item arrives. For example, [X,
    // sep, +] plus Y gives [X, Y, sep, +], 4 rows, which becomes [X, sep, Y, sep, +] with
    // insertion row 2.
    if (m_pinned && m_pinSeparatorRow == -1 && m_items.size() > 3)
        insertPinSeparator();
    sort(0);
}

void AppendComboModel::pinToTop(int row)
{
    ASSERT_X(m_mode == kWorkingMode, "only the working mode pins");
    // Only an item can be pinned: the trailing separator and the append entry stay where they are.
    const bool isItem = row >= 0 && row < trailingSeparatorRow() && row != m_pinSeparatorRow;
    ASSERT_X(isItem, "the pinned row must be an item");
    if (m_mode != kWorkingMode || !isItem)
        return;
    m_pinned = true;
    // New items go right under the pinned item, or under its separator once that exists.
    m_insertionRow = m_pinSeparatorRow == -1 ? 1 : 2;
    if (row != 0) {
        beginMoveRows(QModelIndex(), row, row, QModelIndex(), 0);
        m_items.move(row, 0);
        endMoveRows();
    }
    if (m_pinSeparatorRow == -1 && m_items.size() > 3)
        insertPinSeparator();
    // Moving a row to 0 pushes the old pinned item and the separator down one row. Sorting from
    // row 1 returns the empty-text separator to row 1 and files the old pinned item among the
    // rest.
    if (m_pinSeparatorRow != -1)
        sort(0);
}

void AppendComboModel::insertPinSeparator()
{
    beginInsertRows(QModelIndex(), 1, 1);
    m_items.insert(1, {QString(), QVariant()});
    endInsertRows();
    m_pinSeparatorRow = 1;
    m_insertionRow = 2;
}

void AppendComboModel::clearItems()
{
    ASSERT_X(m_mode == kWorkingMode, "only the working mode clears");
    ASSERT_X(m_items.size() >= 2, "the items were never set");
    if (m_mode != kWorkingMode || m_items.size() <= 2)
        return;
    // Removes every row above the trailing separator, including the pinned item and its separator.
    // For [X, sep, Y, sep, +], last is 2, which leaves [sep, +].
    const int last = trailingSeparatorRow() - 1;
    beginRemoveRows(QModelIndex(), 0, last);
    m_items.erase(m_items.begin(), m_items.begin() + last + 1);
    endRemoveRows();
    m_pinned = false;
    m_pinSeparatorRow = -1;
    m_insertionRow = 0;
}

int AppendComboModel::findText(const QString& text) const
{
    for (int row = 0; row < trailingSeparatorRow(); ++row) {
        if (m_items.at(row).text == text)
            return row;
    }
    return -1;
}

int AppendComboModel::findData(const QVariant& data) const
{
    for (int row = 0; row < trailingSeparatorRow(); ++row) {
        // The pin separator holds an empty QVariant, so it is skipped to avoid matching a search
        // for empty data.
        if (row != m_pinSeparatorRow && m_items.at(row).data == data)
            return row;
    }
    return -1;
}

AppendComboModel::Item AppendComboModel::itemAt(int row) const
{
    const bool isItem = row >= 0 && row < trailingSeparatorRow();
    ASSERT_X(isItem, "no item in that row");
    return isItem ? m_items.at(row) : Item();
}

void AppendComboModel::setDataForText(const QString& text, const QVariant& data)
{
    const int row = findText(text);
    ASSERT_X(row != -1, "no item has that text");
    if (row != -1)
        m_items[row].data = data;
}

void AppendComboModel::setItemData(int row, const QVariant& data)
{
    const bool isItem = row >= 0 && row < trailingSeparatorRow() && row != m_pinSeparatorRow;
    ASSERT_X(isItem, "no item in that row");
    if (isItem)
        m_items[row].data = data;
}

QStringList AppendComboModel::itemTexts() const
{
    QStringList texts;
    // Starting at the insertion row leaves out a pinned item and its separator.
    for (int row = m_insertionRow; row < trailingSeparatorRow(); ++row)
        texts.append(m_items.at(row).text);
    return texts;
}

int AppendComboModel::itemsCount() const
{
    ASSERT_X(m_mode == kWorkingMode, "counted in the working mode only");
    // Counts every row above the trailing separator, which includes the pin separator when it
    // exists.
    return m_mode == kWorkingMode ? m_items.size() - 2 : -1;
}

QList<int> AppendComboModel::separatorRows() const
{
    QList<int> rows{trailingSeparatorRow()};
    if (m_pinSeparatorRow != -1)
        rows.append(m_pinSeparatorRow);
    return rows;
}

int AppendComboModel::appendRow() const
{
    return m_items.size() - 1;
}

int AppendComboModel::mode() const
{
    return m_mode;
}

int AppendComboModel::insertionRow() const
{
    return m_insertionRow;
}

int AppendComboModel::pinSeparatorRow() const
{
    return m_pinSeparatorRow;
}

int AppendComboModel::trailingSeparatorRow() const
{
    return m_items.size() - 2;
}

int AppendComboModel::firstItemRow() const
{
    ASSERT_X(m_mode == kWorkingMode, "the first item is known in the working mode only");
    return m_mode == kWorkingMode ? 0 : -1;
}

bool AppendComboModel::isSeparatorRow(int row) const
{
    // Before setItems the list is empty, and no row counts as a separator.
    return m_filled && (row == trailingSeparatorRow() || row == m_pinSeparatorRow);
}
