#pragma once

// Waiting for the process engine's renders in tests: the engine starts its
// queued renders from a timer and runs them on Qt's global thread pool.

#include "processEngine/processEngine.h"

#include <QSignalSpy>
#include <QString>
#include <QtTest>

constexpr int kTimeout = 60000;

// Waits until no render waits in the queue or runs.
inline bool waitUntilIdle(CProcessEngine& engine)
{
    return QTest::qWaitFor([&] { return !engine.hasTasksForProcessing(); }, kTimeout);
}

// Makes a change, then waits for the after picture's preview and for the
// renders that go on after it (output parameters, end of processing). The
// preview's pixels; null when it did not come or the renders did not end.
template <class Change>
PixelDataPtr previewAfterChange(CProcessEngine& engine, Change change)
{
    QSignalSpy preview(&engine, &CProcessEngine::loResResultImageProcessed);
    change();
    if (!preview.wait(kTimeout) || !waitUntilIdle(engine))
        return PixelDataPtr();
    return preview.last().at(0).value<PixelDataPtr>();
}

// Opens a picture file in the engine, in place of its picture, and waits for
// the first preview of the after picture.
inline PixelDataPtr openAndPreview(CProcessEngine& engine, const QString& path)
{
    engine.resetBeforeOpen();
    if (!engine.openFile(path))
        return PixelDataPtr();
    return previewAfterChange(engine, [&] { engine.processLoResResultImage(); });
}
