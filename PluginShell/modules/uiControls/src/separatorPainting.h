#pragma once

class QPainter;
class QRect;

// A list row drawn as a sunken line across the middle of its rectangle.
void paintSeparatorRow(QPainter* painter, const QRect& rect);
