#pragma once

#include "qzBaseCorrection/correctionItems.h"

#include <QMap>
#include <QPointF>

// The line of one tool as it was when the user left that tool.
struct SavedHorizonLine
{
    QPointF leftTop;
    QPointF rightTop;
    double angle = 0;
};

class QDataStream;
QDataStream& operator<<(QDataStream& stream, const SavedHorizonLine& line);
QDataStream& operator>>(QDataStream& stream, SavedHorizonLine& line);

// The horizon tool's item set: its line runs from the node "LeftTop" to the
// node "RightTop" over the edge "Top". Each tool keeps the line it had, so
// switching between the tools brings each line back while the angle stays.
class CHorizonCorrectionItems : public CCorrectionItems
{
public:
    // The saved lines, then the four-node set's own bytes.
    QByteArray toByteArray() override;
    void restoreState(const QByteArray& state) override;

    // Replaces the tool's earlier record.
    void saveLine(int tool, double angle);
    // Only a record of the tool saved at exactly this angle moves the line back.
    bool restoreLine(int tool, double angle);
    void clearSavedLines();
    QPointF lineCenter() const;

private:
    QMap<int, SavedHorizonLine> m_savedLines;
};
