/*
 * Implements the recording module. Every overridden call appends a line to the shared list through
 * note, and note then runs duringCall, so a test can act from inside a host call. The state blob
 * holds the base class's state under "baseCorrection" beside the text.
 */
#include "recordingModule.h"

#include "interfaces/stateBlob.h"

RecordingModule::RecordingModule(const QString& id, int order, QStringList& calls)
    : CBaseCorrectionModule(order), m_id(id), m_calls(calls)
{
}

QByteArray RecordingModule::serialize()
{
    return writeStateBlob({{"baseCorrection", serializeBaseState()}, {"text", text}});
}

void RecordingModule::deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString& undoText)
{
    const StateMap entries = readStateBlob(state);
    deserializeBaseState(entries.value("baseCorrection").toByteArray());
    text = entries.value("text").toString();
    // The bool goes through QString::arg(int) as 0 or 1, followed by the undo text; false with an
    // empty text gives "Keystoning:deserialize 0 ".
    note("deserialize", QStringLiteral("%1 %2").arg(imageProcessingNeeded).arg(undoText));
}

void RecordingModule::setModuleActivity(bool on)
{
    // The flag is set before the call is noted, so a duringCall hook already sees the new
    // activity.
    setModuleActivityFlag(on);
    note("setModuleActivity", on ? "true" : "false");
}

void RecordingModule::activateSpecificCorrection(const QString& tool)
{
    note("activateSpecificCorrection", tool);
}

void RecordingModule::touchAdditionalControl(const QString& name)
{
    note("touchAdditionalControl", name);
}

void RecordingModule::resetForNewImage()
{
    note("resetForNewImage");
    // The call is noted before the base class reset runs.
    CBaseCorrectionModule::resetForNewImage();
}

void RecordingModule::resetModule()
{
    note("resetModule");
}

void RecordingModule::applyCorrection(bool* partially)
{
    // Only records whether a pointer was passed: "flag" or "null".
    note("applyCorrection", partially ? "flag" : "null");
}

void RecordingModule::note(const QString& call, const QString& argument)
{
    // A space and the argument are added only when the argument is not empty, e.g.
    // "Crop:resetModule" but "Crop:setModuleActivity true".
    m_calls.append(m_id + ':' + call + (argument.isEmpty() ? QString() : ' ' + argument));
    // The hook runs after the line was appended, so calls made from inside it are listed after
    // this one.
    if (duringCall)
        duringCall(call);
}
