/*
 * Test fixture that resets the module host singleton and initializes it with two scenes. It
 * registers the real distortion module beside four recording modules that append to a shared calls
 * list. engineValue reads back one parameter of the engine's last transform as text, so tests
 * compare strings.
 */
#pragma once

// The distortion module registered with the real module host, beside
// recording modules for the other corrections, and the engine parameters it
// leaves.

#include "qzDistortionCorrection/distortionCorrection.h"

#include "correctionModuleHost/correctionModuleHost.h"
#include "engineApplication.h"
#include "interfaces/correctionIds.h"
#include "recordingModule.h"

#include <boost/make_shared.hpp>

#include <QGraphicsScene>

struct DistortionHost
{
    DistortionHost()
    {
        // Releasing first gives each fixture a fresh host even when an earlier test left one
        // behind.
        CCorrectionModuleHost::releaseInstance();
        host = CCorrectionModuleHost::instance();
        host->initialize(&before, &after);
        // The shared_ptr takes ownership; the raw pointer is kept only so tests can query the
        // module.
        distortion = new CDistortionCorrection(0);
        host->addCorrectionModule(boost::shared_ptr<ICorrectionModuleInterface>(distortion));
        for (const auto& [id, order] : {qMakePair(CorrectionId::Anamorphosis, 1), qMakePair(CorrectionId::Horizon, 4),
                                        qMakePair(CorrectionId::Keystoning, 3), qMakePair(CorrectionId::Crop, 5)})
            host->addCorrectionModule(boost::make_shared<RecordingModule>(id, order, calls));
    }
    // Runs before the members are destroyed, so the scenes given to initialize outlive the host.
    ~DistortionHost() { CCorrectionModuleHost::releaseInstance(); }

    void act(const QString& activity, const QString& argument = QString())
    {
        host->makeAction(CorrectionId::Distortion, activity, argument);
    }

    QGraphicsScene before;
    QGraphicsScene after;
    QStringList calls;
    CDistortionCorrection* distortion = nullptr;
    CCorrectionModuleHost* host = nullptr;
};

// What the engine holds under a key, as text ("true", "Auto", "0.5"); empty when absent.
inline QString engineValue(const char* key)
{
    // Integers and reals both go through AsDouble with six significant digits, so 0.5 gives "0.5"
    // and 1 gives "1". Other types give an empty string.
    const Orvo::Value value = engineApplication()->engine()->getLastTransformInParams().GetValueForKey(key);
    switch (value.GetType()) {
    case Orvo::Value::kTypeBool:
        return value.AsBool() ? "true" : "false";
    case Orvo::Value::kTypeString:
        return QString::fromStdString(value.AsString());
    case Orvo::Value::kTypeInteger:
    case Orvo::Value::kTypeReal:
        return QString::number(value.AsDouble(), 'g', 6);
    default:
        return QString();
    }
}
