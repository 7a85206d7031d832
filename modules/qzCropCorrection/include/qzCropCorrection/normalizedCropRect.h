#pragma once

#include <QRectF>
#include <QVariant>

// A crop as the four edges of the displayed picture, each a fraction of its
// width or height: 0 at the left or top edge, 1 at the right or bottom edge.
struct NormalizedCropRect
{
    qreal left = 0;
    qreal top = 0;
    qreal right = 1;
    qreal bottom = 1;

    // The form the engine takes: left, top, width, height. The one place where
    // edges become a size.
    QRectF toRect() const;
    // The edges of an engine rectangle (left, top, width, height).
    static NormalizedCropRect fromRect(const QRectF& rect);

    bool operator==(const NormalizedCropRect& other) const;
    bool operator!=(const NormalizedCropRect& other) const { return !(*this == other); }
};

// The saved-state form: a byte array holding a data stream of left, top,
// right and bottom, in that order.
QVariant cropRectToVariant(const NormalizedCropRect& rect);
// The whole picture when the variant holds no such stream.
NormalizedCropRect cropRectFromVariant(const QVariant& variant);
