#pragma once

#include <QPixmap>

// The four pictures of an on-image point node. The application owns the one
// record; the perspective and horizon modules hand its address to every node.
struct LinePointPixmaps
{
    QPixmap normal;
    QPixmap pressed;
    QPixmap hovered;
    QPixmap focused;
};
