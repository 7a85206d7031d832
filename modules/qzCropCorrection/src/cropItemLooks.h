#pragma once

// What the crop items share: their stacking, the frame pens, the cursors made
// from the bundle's pictures, and the event by which a pressed item tells the
// application's focus chains about the press.

#include <QColor>
#include <QCursor>
#include <QEvent>
#include <QPen>
#include <QPixmap>
#include <QString>

constexpr qreal kCropOverlayZ = 500;
constexpr qreal kCropMainRectZ = 501;
constexpr qreal kCropPointZ = 502;
constexpr qreal kCropSizeLabelZ = 600;

// Graphics items get no mouse events that the application sees, so a pressed
// item sends itself this one.
const QEvent::Type kCropItemPressedEvent = static_cast<QEvent::Type>(QEvent::User + 1);

// The loupe paints the scene too; its paints do not tell the frame's size on screen.
inline const char* loupeViewName()
{
    return "graphicsViewLoupe";
}

// White, one unit wide; dashed unless solid.
inline QPen cropFramePen(bool solid)
{
    QPen pen(QBrush(Qt::white), 1, solid ? Qt::SolidLine : Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

// The cursor drawn by the picture, with its hot spot in the middle.
inline QCursor cropCursor(const QString& picture)
{
    return QCursor(QPixmap(picture));
}
