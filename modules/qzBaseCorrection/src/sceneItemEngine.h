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

// Mapping modes of the engine's point mapping used by the items.
enum PointMapping
{
    BeforeToAfter = 0,
    AfterToBefore = 1,
    SourceToBefore = 3,
    AfterToSource = 4,
    SourceToAfter = 5
};
