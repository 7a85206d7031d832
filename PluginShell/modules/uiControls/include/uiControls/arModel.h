#pragma once

#include <QList>
#include <QString>
#include <QStringListModel>

// One entry of the aspect-ratio list. By the crop panel's convention -1.0 is
// a free ratio, 0 the picture's own ratio and any other value width / height;
// the separator and the "Add Custom..." entry carry -2.0.
struct ARRatio
{
    QString text;
    double ratio = 0.0;
};

// The rows of the aspect-ratio list: the given ratios, then (with the custom
// section) a separator, "Add Custom..." and the user's custom ratios, newest
// first. The custom ratios are kept in the settings store as the array
// "CustomAspectRatioComboboxValues", written whenever they change.
class ARModel : public QStringListModel
{
    Q_OBJECT

public:
    ARModel(QObject* parent, const QList<ARRatio>& ratios, bool customSection, int maximumCustomCount);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Stores the parsed ratio of the value's text in the first custom row,
    // whatever row the index names, and drops the oldest custom ratio once
    // the maximum is reached.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Accepts only the first custom row, and inserts one empty row there.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    // Removes the one row.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The "Add Custom..." row, -1 without the custom section.
    int addCustomRow() const;
    int separatorRow() const;
    // -1.0 for a row outside the list.
    double ratioAt(int row) const;
    // The first row holding the ratio, -1 when none does.
    int findRatio(double ratio) const;
    // The row holding the ratio that the text reads as, -1 when none does.
    int findRatioText(const QString& text) const;
    // "W/H" reduced, with the larger number first and capped at 10/1; an
    // empty ratio when the text is no ratio.
    static ARRatio parseRatio(const QString& text);
    // One custom row, or all of them with -1.
    void removeCustomRatio(int row);

private:
    void readCustomRatios();
    void writeCustomRatios() const;
    bool isCustomRow(int row) const;

    QList<ARRatio> m_rows;
    int m_firstCustomRow = -1;
    int m_separatorRow = -1;
    int m_maximumCustomCount = 0;
    bool m_customSection = false;
};
