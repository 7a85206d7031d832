#pragma once

// The saved state of the mask and the size label: the crop they show and the
// item's position as fractions of the scene, so a state restores onto a
// picture of another size, and the item's visibility.

#include <QByteArray>
#include <QPointF>
#include <QRectF>

class QGraphicsScene;

struct CropItemState
{
    QRectF cropRect;
    QPointF position;
    bool visible = false;
};

// Empty, after an assertion, without a scene or on a scene without area:
// nothing can be expressed as its fraction then.
QByteArray cropItemStateBytes(const QGraphicsScene* scene, const CropItemState& state);
// Only the entries the bytes hold change the state; false, after an
// assertion, without a scene to scale by.
bool restoreCropItemState(const QByteArray& bytes, const QGraphicsScene* scene, CropItemState* state);
