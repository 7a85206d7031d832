#pragma once

#include "baseStandaloneApplication/applicationInterface.h"
#include "interfaces/IProcessEngine.h"
#include "utilsDll/logging.h"

#include <QRectF>

// The on-picture items reach the engine through the application object.
inline IProcessEngine* sceneItemEngine()
{
    IProcessEngine* engine = getApplicationProcessEngine();
    ASSERT_X(engine, "the application hands out the process engine");
    return engine;
}

// The original picture in its own pixels; empty without a picture.
inline QRectF originalPictureRect(IProcessEngine* engine)
{
    return QRectF(QPointF(0, 0), engine->getOriginalImageSize());
}

// The state keys of a node or an edge.
constexpr char kItemPositionKey[] = "position";
constexpr char kItemVisibleKey[] = "isVisible";

// A release this close to its press is a click, not a move.
inline bool hasMoved(const QPointF& from, const QPointF& to)
{
    const qreal threshold = 1e-12;
    return qAbs(to.x() - from.x()) > threshold || qAbs(to.y() - from.y()) > threshold;
}

// Mapping modes of the engine's point mapping used by the items.
enum PointMapping
{
    BeforeToAfter = 0,
    AfterToBefore = 1,
    SourceToBefore = 3,
    AfterToSource = 4,
    SourceToAfter = 5
};
