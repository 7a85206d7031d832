#pragma once

// How the crop frame reaches the process engine, and the engine's point
// mappings between the after scene and the uncorrected picture.

#include "baseStandaloneApplication/applicationInterface.h"
#include "interfaces/IProcessEngine.h"
#include "utilsDll/logging.h"

#include <QRectF>
#include <QVector>

enum CropPointMapping
{
    // A point of the after scene (the corrected picture) into the uncorrected picture.
    SceneToPicture = 4,
    // And back.
    PictureToScene = 5
};

inline IProcessEngine* cropFrameEngine()
{
    IProcessEngine* engine = getApplicationProcessEngine();
    ASSERT_X(engine, "the application hands out the process engine");
    return engine;
}

// Bottom-left, bottom-right, top-left, top-right: the order in which every
// test of a frame's corners visits them.
inline QVector<QPointF> cropFrameCornerOffsets(const QSizeF& size)
{
    return {QPointF(0, size.height()), QPointF(size.width(), size.height()), QPointF(0, 0), QPointF(size.width(), 0)};
}

inline QVector<QPointF> cropFrameCorners(const QPointF& topLeft, const QSizeF& size)
{
    QVector<QPointF> corners = cropFrameCornerOffsets(size);
    for (QPointF& corner : corners)
        corner += topLeft;
    return corners;
}
