// The engine's state for undo and snapshots: state blobs, the saved state
// and the named snapshots of parameters.

#include "processEngine/processEngine.h"

#include "engineHelpers/CEutils.h"
#include "keystoningPointSets.h"
#include "engineStateBlob.h"
#include "engineState.h"
#include "rotationGeometry.h"

#include "Orvo/LuaSerializer.h"
#include "Orvo/ParameterKeys.h"
#include "Orvo/Target.h"
#include "utilsDll/logging.h"

namespace {

// Keys of the state blob's map. kSnapshotName is the key each snapshot's dictionary is written
// under inside its own text.
const char kInitialKey[] = "initial";
const char kResultKey[] = "result";
const char kRotationKey[] = "currentImageRotation";
const char kSnapshotKey[] = "snapshot";
const char kOrientationKey[] = "CProcessEngineInitialImageCameraOrientation";
const char kSnapshotName[] = "name";

// Gathers the initial and then the result dictionary, skipping any whose key the blob lacks.
QList<Orvo::Dictionary> parameterSets(const EngineStateBlob& blob)
{
    QList<Orvo::Dictionary> sets;
    for (const char* key : {kInitialKey, kResultKey}) {
        if (blob.map.contains(key))
            sets.append(blob.dictionary(key));
    }
    return sets;
}

} // namespace

// Writes the initial and result parameters, every snapshot, the keystoning points, the current
// rotation and the picture's initial camera orientation into one blob. deserialize reads back
// these same keys.
QByteArray CProcessEngine::serialize()
{
    EngineStateBlob blob;
    QVariantMap snapshots;
    {
        EngineState& state = *m_state;
        std::string parameters;
        appendLuaDictionary(parameters, kInitialKey, state.initialParameters);
        blob.map[kInitialKey] = QString::fromStdString(parameters);
        appendLuaDictionary(parameters, kResultKey, state.resultParameters);
        blob.map[kResultKey] = QString::fromStdString(parameters);

        std::string snapshotTexts;
        // Each snapshot becomes a text entry in a QVariantMap under its own name, so the map's
        // keys are the snapshot names.
        for (const auto& snapshot : state.snapshots) {
            appendLuaDictionary(snapshotTexts, kSnapshotName, snapshot.second);
            snapshots[QString::fromStdString(snapshot.first)] = QString::fromStdString(snapshotTexts);
        }
        blob.keystoningPoints = toQtPoints(state.keystoningPoints);
    }
    // Rotation and orientation are engine members rather than part of EngineState, so they are
    // stored after the state block.
    blob.map[kRotationKey] = m_currentImageRotation;
    blob.map[kSnapshotKey] = snapshots;
    blob.map[kOrientationKey] = m_initialCameraOrientation;
    return blob.write();
}

// An unreadable blob leaves everything as it was. Otherwise the snapshots are parsed first into a
// local map, then the kept state is replaced, then the rotation is reconciled with the current
// picture's orientation, and a full re-render follows only when asked for.
void CProcessEngine::deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString&)
{
    const EngineStateBlob blob = EngineStateBlob::read(state);
    if (!blob.readable)
        return;
    std::map<std::string, Orvo::Dictionary> snapshots;
    ASSERT_X(blob.map.contains(kSnapshotKey), "engine state without snapshots");
    // Without the snapshot key the value converts to an empty map, so the kept snapshots are
    // replaced by none.
    const QVariantMap snapshotTexts = blob.map.value(kSnapshotKey).toMap();
    for (auto text = snapshotTexts.cbegin(); text != snapshotTexts.cend(); ++text) {
        Orvo::Dictionary parameters;
        // A snapshot whose text cannot be read is dropped rather than kept empty.
        if (readLuaDictionary(text.value().toString(), kSnapshotName, &parameters))
            snapshots[text.key().toStdString()] = parameters;
    }
    {
        EngineState& kept = *m_state;
        // Keystoning points are replaced whatever the blob holds, unlike the parameters below,
        // which are touched only when their key is present.
        kept.keystoningPoints = toSessionPoints(blob.keystoningPoints);
        if (blob.map.contains(kInitialKey)) {
            // Cleared before reading, so values from the previous state do not survive alongside
            // the restored ones.
            kept.initialParameters.Clear();
            readLuaDictionary(blob.map.value(kInitialKey).toString(), kInitialKey, &kept.initialParameters);
        }
        if (blob.map.contains(kResultKey)) {
            kept.resultParameters.Clear();
            // Auto distortion is filtered only after a successful read.
            if (readLuaDictionary(blob.map.value(kResultKey).toString(), kResultKey, &kept.resultParameters))
                dropUnavailableAutoDistortion(kept.resultParameters);
        }
        kept.snapshots = snapshots;
    }

    ASSERT_X(blob.map.contains(kOrientationKey), "engine state without camera orientation");
    // Defaults to 0 when the key is absent, and that value then decides the orientation comparison
    // below.
    const int storedOrientation = blob.map.value(kOrientationKey, 0).toInt();
    // Without a stored rotation, the rotation, mirror and orientation all stay as they are.
    if (blob.map.contains(kRotationKey)) {
        const int storedRotation = blob.map.value(kRotationKey).toInt();
        if (m_initialCameraOrientation == storedOrientation) {
            m_currentImageRotation = storedRotation;
            // The mirror comes with the restored parameters; a state that
            // holds none shows the picture unmirrored.
            m_currentImageMirrored = resultParameters().GetValueForKey(Orvo::Keys::kOutputMirror).AsBool();
        } else {
            // The restored parameters carry the other picture's orientation:
            // they take this picture's, which is then re-based.
            applyRotationToParameters();
            // Combines the current rotation and orientation with the stored ones into the rotation
            // to apply from the initial state. Mirroring then follows from this picture's
            // orientation.
            const int rotation = remapRotationToOrientation(m_currentImageRotation, m_initialCameraOrientation,
                                                            storedRotation, storedOrientation);
            orientImageFromInitialState(rotation, orientationMirrors(m_initialCameraOrientation));
        }
    }
    // forceProcessImage queues and processes both previews, then processes again after the
    // dependent parameters are updated.
    if (imageProcessingNeeded)
        forceProcessImage();
}

// Blobs that differ only in rotation, snapshots, keystoning points or orientation compare equal.
bool CProcessEngine::isEqual(const QByteArray& first, const QByteArray& second)
{
    return parameterSets(EngineStateBlob::read(first)) == parameterSets(EngineStateBlob::read(second));
}

// Only the result parameters, keystoning points and rotation decide the answer. A change to the
// initial parameters or snapshots alone needs no processing, while a blob missing any of the three
// keys always does.
bool CProcessEngine::isImageProcessingNeeded(const QByteArray& before, const QByteArray& after)
{
    const EngineStateBlob first = EngineStateBlob::read(before);
    const EngineStateBlob second = EngineStateBlob::read(after);
    if (!first.hasAll({kInitialKey, kResultKey, kRotationKey}))
        return true;
    if (!samePoints(first.keystoningPoints, second.keystoningPoints))
        return true;
    if (!second.hasAll({kInitialKey, kResultKey, kRotationKey}))
        return true;
    if (first.dictionary(kResultKey) != second.dictionary(kResultKey))
        return true;
    return first.map.value(kRotationKey).toInt() != second.map.value(kRotationKey).toInt();
}

// Copies the result parameters and keystoning points as the saved state and touches nothing else.
void CProcessEngine::setCurrentDictionaryAsSaveDictionary()
{
    EngineState& state = *m_state;
    state.savedParameters = state.resultParameters;
    state.savedKeystoningPoints = state.keystoningPoints;
}

// An empty name ends snapshot display: the before picture gets back the parameters it had before
// the first snapshot was shown, and the backup is dropped. With no backup it does nothing, not
// even a re-render.
void CProcessEngine::createSnaphot(const QString& name)
{
    {
        EngineState& state = *m_state;
        if (name.isEmpty()) {
            if (!state.initialParametersBackup)
                return;
            state.initialParameters = *state.initialParametersBackup;
            state.initialParametersBackup.reset();
        } else {
            // A snapshot taken now holds the after picture as it is.
            const auto snapshot = state.snapshots.emplace(name.toStdString(), state.resultParameters).first;
            // Only the first snapshot shown saves the backup. For example, after snapshots A and
            // then B, the backup still holds the parameters from before A, which an empty name
            // restores.
            if (!state.initialParametersBackup)
                state.initialParametersBackup = state.initialParameters;
            state.initialParameters = snapshot->second;
        }
    }
    showBothPreviewsAgain();
}

// An empty name takes the backed-up before parameters, or an empty dictionary when there is no
// backup. An unknown name changes nothing and renders nothing.
void CProcessEngine::recallSnapshot(const QString& name)
{
    Orvo::Dictionary source;
    {
        EngineState& state = *m_state;
        if (name.isEmpty()) {
            source = state.initialParametersBackup.value_or(Orvo::Dictionary());
        } else {
            const auto snapshot = state.snapshots.find(name.toStdString());
            if (snapshot == state.snapshots.end())
                return;
            source = snapshot->second;
        }
    }
    // Results are cleared before the source is put in, then rotation is applied to it and sizes
    // are recalculated before rendering.
    clearResultParams(true);
    m_state->resultParameters = source;
    applyRotationToParameters();
    calculateImageSize();
    queueLowResolutionRender(false, false);
    processImage();
    processImage();
    // Sends resultParameters() as they stand after rotation was applied, which can differ from
    // `source`.
    emit snapshotWasRecalled(name, resultParameters());
}

void CProcessEngine::deleteSnapshot(const QString& name)
{
    if (name.isEmpty())
        return;
    // Erasing an absent name does nothing.
    m_state->snapshots.erase(name.toStdString());
}

void CProcessEngine::renameSnapshot(const QString& newName, const QString& oldName)
{
    if (newName.isEmpty() || oldName.isEmpty())
        return;
    EngineState& state = *m_state;
    auto& snapshots = state.snapshots;
    const auto old = snapshots.find(oldName.toStdString());
    // A rename never overwrites another snapshot: if the new name is taken or the old one is
    // missing, nothing changes.
    if (old == snapshots.end() || snapshots.count(newName.toStdString()) != 0)
        return;
    // The copy is made before the erase because `old` is its source.
    snapshots[newName.toStdString()] = old->second;
    snapshots.erase(old);
}

// Overwrites an existing snapshot with the current result parameters. An empty or unknown name
// changes nothing.
void CProcessEngine::updateSnapshot(const QString& name, bool show)
{
    if (name.isEmpty())
        return;
    {
        EngineState& state = *m_state;
        const auto snapshot = state.snapshots.find(name.toStdString());
        if (snapshot == state.snapshots.end())
            return;
        snapshot->second = state.resultParameters;
    }
    reprocessSnapshot(name, show);
}

// Shows snapshot `name` as the before picture only when `show` is set. Unlike createSnaphot, it
// leaves initialParametersBackup untouched.
void CProcessEngine::reprocessSnapshot(const QString& name, bool show)
{
    if (!show)
        return;
    {
        EngineState& state = *m_state;
        // operator[] would insert an empty snapshot for an unknown name. When called from
        // updateSnapshot, the name is known to exist.
        state.initialParameters = state.snapshots[name.toStdString()];
    }
    showBothPreviewsAgain();
}

// After the before picture's parameters changed: new sizes, then both previews.
void CProcessEngine::showBothPreviewsAgain()
{
    // Sizes are recalculated before either side is queued, and then the two sides are queued and
    // processed in turn.
    calculateImageSize();
    queueLowResolutionRender(false, false);
    processImage();
    queueLowResolutionRender(true, false);
    processImage();
}

QString CProcessEngine::getBeforeDictionary()
{
    std::string text;
    // Properties at their default values are stripped, so only set values appear, written under
    // the key "dictionary".
    appendLuaDictionary(text, "dictionary", removeDefaultPropertiesFromDictionary(initialParameters()));
    return QString::fromStdString(text);
}

QString CProcessEngine::getAfterDictionary()
{
    std::string text;
    appendLuaDictionary(text, "dictionary", removeDefaultPropertiesFromDictionary(resultParameters()));
    return QString::fromStdString(text);
}

// Copies the result parameters and keystoning points inside the state block and serializes the
// copies afterwards.
QString CProcessEngine::getResultState()
{
    Orvo::Dictionary parameters;
    Orvo::ValueArray coordinates;
    {
        EngineState& state = *m_state;
        parameters = state.resultParameters;
        // Points are flattened into x, y pairs: two points give the array x0, y0, x1, y1.
        for (const NormalizedPoint& point : state.keystoningPoints) {
            coordinates.Append(point.x);
            coordinates.Append(point.y);
        }
    }
    std::string text;
    appendLuaDictionary(text, kResultKey, parameters);
    Orvo::LuaSerializer(0).Write("keystoningPoints", Orvo::Value(coordinates), text);
    return QString::fromStdString(text);
}
