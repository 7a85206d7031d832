/*
 * Keeps each tool's line ends and the angle at which they were saved, and packs them with the base
 * items' own bytes into one array. Saved lines are keyed by tool. restoreLine brings one back only
 * when the angle passed in equals the saved angle exactly. restoreState drops all saved lines and
 * base state when the stream is damaged.
 */
#include "qzHorizonCorrection/horizonCorrectionItems.h"

#include "qzBaseCorrection/rectangleNode.h"

#include <QDataStream>
#include <QIODevice>

// Found by argument lookup from Qt's map streaming, so not in a local namespace.
QDataStream& operator<<(QDataStream& stream, const SavedHorizonLine& line)
{
    return stream << line.leftTop << line.rightTop << line.angle;
}

QDataStream& operator>>(QDataStream& stream, SavedHorizonLine& line)
{
    return stream >> line.leftTop >> line.rightTop >> line.angle;
}

QByteArray CHorizonCorrectionItems::toByteArray()
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // The saved-line map is written before the base bytes, and restoreState reads them in the same
    // order.
    stream << m_savedLines << CCorrectionItems::toByteArray();
    return bytes;
}

// Damaged bytes restore nothing rather than half a set.
void CHorizonCorrectionItems::restoreState(const QByteArray& state)
{
    QDataStream stream(state);
    QMap<int, SavedHorizonLine> lines;
    QByteArray items;
    stream >> lines >> items;
    if (stream.status() != QDataStream::Ok) {
        lines.clear();
        items.clear();
    }
    m_savedLines = lines;
    CCorrectionItems::restoreState(items);
}

void CHorizonCorrectionItems::saveLine(int tool, double angle)
{
    // Saving again for the same tool replaces the earlier entry, so each tool keeps one line.
    m_savedLines.insert(tool, SavedHorizonLine{leftTop->scenePos(), rightTop->scenePos(), angle});
}

bool CHorizonCorrectionItems::restoreLine(int tool, double angle)
{
    const auto saved = m_savedLines.constFind(tool);
    // Exact double comparison: a line saved at 3.0 is not restored at 3.05, and the caller then
    // places the default line.
    if (saved == m_savedLines.constEnd() || saved->angle != angle)
        return false;
    leftTop->setPos(saved->leftTop);
    rightTop->setPos(saved->rightTop);
    return true;
}

void CHorizonCorrectionItems::clearSavedLines()
{
    m_savedLines.clear();
}

QPointF CHorizonCorrectionItems::lineCenter() const
{
    // Midpoint of the two line ends in scene coordinates. This is the pivot used when the after
    // line is levelled.
    return (leftTop->scenePos() + rightTop->scenePos()) / 2;
}
