/*
 * A list model of aspect ratios for a combo box. The given ratios come first. With a custom
 * section they are followed by a separator row, an Add Custom... row and at most
 * maximumCustomCount custom ratios, newest first. Custom ratios are loaded from settings on
 * construction and written back after each change. A combo box inserting typed text calls
 * insertRows at the first custom row and then setData, which stores the ratio parsed and reduced
 * by parseRatio and may drop the oldest custom row.
 */
#include "uiControls/arModel.h"

#include "uiControls/arEdit.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QRegExp>
#include <QSize>

#include <cmath>

namespace {

const char kCustomRatiosArray[] = "CustomAspectRatioComboboxValues";
const char kNameKey[] = "Name";
const char kValueKey[] = "Value";
// The ratio given to the separator and Add Custom rows.
const double kPseudoRatio = -2.0;
// For any index, these roles answer with the separator row number and the Add Custom row number.
const int kSeparatorRole = Qt::UserRole + 1;
const int kAddCustomRole = Qt::UserRole + 2;

qint64 greatestCommonDivisor(qint64 a, qint64 b)
{
    // Euclid's algorithm; for example, 1920 and 1080 give 120.
    while (b != 0) {
        const qint64 rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

} // namespace

ARModel::ARModel(QObject* parent, const QList<ARRatio>& ratios, bool customSection, int maximumCustomCount)
    : QStringListModel(parent), m_rows(ratios), m_maximumCustomCount(maximumCustomCount), m_customSection(customSection)
{
    if (!customSection)
        return;
    ASSERT_X(maximumCustomCount > 0, "a custom section keeps at least one ratio");
    // Example: three given ratios put the separator at row 3, Add Custom at row 4 and the custom
    // rows from row 5.
    m_separatorRow = m_rows.size();
    m_rows.append({"--separator--", kPseudoRatio});
    m_rows.append({tr("Add Custom..."), kPseudoRatio});
    m_firstCustomRow = m_rows.size();
    readCustomRatios();
}

int ARModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant ARModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_rows.at(index.row()).text;
    case Qt::SizeHintRole:
        // The separator row is 5 pixels high and the other rows 24.
        return index.row() == m_separatorRow ? QSize(100, 5) : QSize(100, 24);
    case kSeparatorRole:
        // This value is answered for every row, and ARDelegate compares it with the row being
        // painted.
        return m_separatorRow;
    case kAddCustomRole:
        return addCustomRow();
    default:
        return QVariant();
    }
}

bool ARModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    // Only the custom section takes new rows: without it there is no row to store in.
    if (!m_customSection || !index.isValid() || !value.canConvert<QString>() || index.row() >= m_rows.size())
        return false;
    // index.row() is ignored: the ratio goes to the first custom row, the only row insertRows
    // opens.
    m_rows[m_firstCustomRow] = parseRatio(value.toString());
    const QModelIndex stored = this->index(m_firstCustomRow);
    emit dataChanged(stored, stored);
    // Example: with the first custom row at 5 and a maximum of 3, a size of 9 means four custom
    // rows, so row 8, the oldest, is removed.
    if (m_rows.size() >= m_firstCustomRow + m_maximumCustomCount + 1)
        removeRows(m_firstCustomRow + m_maximumCustomCount, 1);
    writeCustomRatios();
    return true;
}

bool ARModel::insertRows(int row, int, const QModelIndex& parent)
{
    // One row is inserted, and only at the first custom row; any other position is refused.
    if (!m_customSection || row != m_firstCustomRow)
        return false;
    beginInsertRows(parent, row, row);
    m_rows.insert(row, ARRatio());
    endInsertRows();
    return true;
}

bool ARModel::removeRows(int row, int, const QModelIndex& parent)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    beginRemoveRows(parent, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    return true;
}

Qt::ItemFlags ARModel::flags(const QModelIndex& index) const
{
    // The separator row can be neither selected nor enabled.
    if (index.isValid() && index.row() == m_separatorRow)
        return Qt::NoItemFlags;
    return QStringListModel::flags(index);
}

int ARModel::addCustomRow() const
{
    // The Add Custom row sits right before the first custom row; without a custom section this
    // returns -1.
    return m_customSection ? m_firstCustomRow - 1 : -1;
}

int ARModel::separatorRow() const
{
    return m_separatorRow;
}

double ARModel::ratioAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return -1.0;
    return m_rows.at(row).ratio;
}

int ARModel::findRatio(double ratio) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        const double candidate = m_rows.at(row).ratio;
        // The tolerance is 1e-12 of the smaller magnitude, and the first matching row wins; two
        // zeros match, but a zero and a nonzero value never do.
        if (std::fabs(ratio - candidate) <= 1e-12 * std::min(std::fabs(ratio), std::fabs(candidate)))
            return row;
    }
    return -1;
}

int ARModel::findRatioText(const QString& text) const
{
    const ARRatio parsed = parseRatio(text);
    // An empty text from parseRatio means the input did not match the pattern.
    return parsed.text.isEmpty() ? -1 : findRatio(parsed.ratio);
}

ARRatio ARModel::parseRatio(const QString& text)
{
    QRegExp pattern(AREdit::ratioPattern(), Qt::CaseSensitive, QRegExp::RegExp);
    if (text.isEmpty() || !pattern.exactMatch(text))
        return ARRatio();
    qint64 width = pattern.cap(1).toLongLong();
    qint64 height = pattern.cap(2).toLongLong();
    // Example: 1080/1920 reduces by 120 to 9/16, is turned to 16/9 and gives about 1.778; 30/1 is
    // above 10 and is capped to 10/1.
    const qint64 divisor = greatestCommonDivisor(width, height);
    width /= divisor;
    height /= divisor;
    if (width < height)
        std::swap(width, height);
    if (double(width) / double(height) > 10.0) {
        width = 10;
        height = 1;
    }
    return {QString("%1/%2").arg(width).arg(height), double(width) / double(height)};
}

void ARModel::removeCustomRatio(int row)
{
    if (!m_customSection)
        return;
    if (row == -1) {
        // Rows are removed from the end backwards so that each remaining index stays valid.
        for (int last = m_rows.size() - 1; last >= m_firstCustomRow; --last)
            removeRows(last, 1);
    } else if (isCustomRow(row)) {
        removeRows(row, 1);
    }
    // The settings are written even when nothing was removed.
    writeCustomRatios();
}

bool ARModel::isCustomRow(int row) const
{
    return m_customSection && row >= m_firstCustomRow && row < m_rows.size();
}

void ARModel::readCustomRatios()
{
    ORVO_lmrv2::CSettings settings;
    // Entries are appended in stored order after the Add Custom row; a missing value reads as 0.0.
    const int count = settings.beginReadArray(kCustomRatiosArray);
    for (int entry = 0; entry < count; ++entry) {
        settings.setArrayIndex(entry);
        m_rows.append({settings.value(kNameKey).toString(), settings.value(kValueKey, 0.0).toDouble()});
    }
    settings.endArray();
}

void ARModel::writeCustomRatios() const
{
    ORVO_lmrv2::CSettings settings;
    // The array is cleared and rewritten from the first custom row, with array index 0 holding the
    // newest ratio.
    settings.remove(kCustomRatiosArray);
    settings.beginWriteArray(kCustomRatiosArray);
    for (int row = m_firstCustomRow; row < m_rows.size(); ++row) {
        settings.setArrayIndex(row - m_firstCustomRow);
        settings.setValue(kNameKey, m_rows.at(row).text);
        settings.setValue(kValueKey, m_rows.at(row).ratio);
    }
    settings.endArray();
}
