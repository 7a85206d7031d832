#pragma once

// Painting helpers for recurring decorations, and the picture comparison that
// test scripts use.

#include "utilsDll/utilsDllExport.h"

#include <QList>
#include <QPixmap>

class QImage;
class QPainter;
class QPaintDevice;
class QRect;
class QSize;
class QWidget;

namespace ORVO_lmrv2 {

enum imgCmpResult {
    imgCmpNullImage = 0,
    imgCmpSizeDiffers = 1,
    imgCmpBelowThreshold = 2,
    imgCmpNotBelowThreshold = 3,
};

// Mean colour difference of two pictures of one size, as a percentage from 0
// to 100 (alpha ignored); stored through `difference` when the sizes agree.
UTILSDLL_EXPORT imgCmpResult compareImages(const QImage& first, const QImage& second, double* difference,
                                           double threshold);

// A drop shadow outside `rect` from eight pieces: top-left corner, left edge,
// bottom-left corner, bottom edge, bottom-right corner, right edge, top-right
// corner, top edge. Fewer than eight pieces draw nothing.
UTILSDLL_EXPORT void drawShadowRect(QPainter* painter, const QRect& rect, const QList<QPixmap>& pieces);

// A border from a nine-part picture of (2a + 1) x (2a + 1) pixels, drawn round
// `rect` grown by `margin` on every side.
UTILSDLL_EXPORT void drawRoundedImageBorder(QPainter* painter, const QRect& rect, const QPixmap& border,
                                            int cornerSize, int margin);

// Makes the background roles of the widget's palette fully transparent.
UTILSDLL_EXPORT void setWidgetFullTransparency(QWidget* widget);

} // namespace ORVO_lmrv2

// The preview's drop shadow from the bundle's eight fixed pieces.
UTILSDLL_EXPORT void drawShadowRect(QPainter* painter, const QRect& rect);

// The halo picture behind `rect`, under the background grain and a grey veil.
UTILSDLL_EXPORT void drawHalo(QPaintDevice* device, const QRect& rect, int grey);

// Placeholder thumbnails: the grain background with an icon in the middle.
UTILSDLL_EXPORT QPixmap generateAddPresetThumbnail(const QSize& size);
UTILSDLL_EXPORT QPixmap generateNoImageThumbnail(const QSize& size, double angle);
