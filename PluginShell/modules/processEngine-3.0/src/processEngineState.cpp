// The engine's state for undo and snapshots: state blobs, the saved state
// and the named snapshots of parameters.

#include "processEngine/processEngine.h"

#include "engineHelpers/CEutils.h"
#include "keystoningPointSets.h"
#include "engineStateBlob.h"
#include "rotationGeometry.h"
#include "threadChecking.h"

#include "Orvo/LuaSerializer.h"
#include "Orvo/Target.h"
#include "utilsDll/logging.h"

namespace {

const char kInitialKey[] = "initial";
const char kResultKey[] = "result";
const char kRotationKey[] = "currentImageRotation";
const char kSnapshotKey[] = "snapshot";
const char kOrientationKey[] = "CProcessEngineInitialImageCameraOrientation";
const char kSnapshotName[] = "name";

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

QByteArray CProcessEngine::serialize()
{
    EngineStateBlob blob;
    std::string parameters;
    appendLuaDictionary(parameters, kInitialKey, m_initialParams);
    blob.map[kInitialKey] = QString::fromStdString(parameters);
    appendLuaDictionary(parameters, kResultKey, m_resultParams);
    blob.map[kResultKey] = QString::fromStdString(parameters);
    blob.map[kRotationKey] = m_currentImageRotation;

    QVariantMap snapshots;
    std::string snapshotTexts;
    for (auto snapshot = m_snapshots.cbegin(); snapshot != m_snapshots.cend(); ++snapshot) {
        appendLuaDictionary(snapshotTexts, kSnapshotName, snapshot.value());
        snapshots[snapshot.key()] = QString::fromStdString(snapshotTexts);
    }
    blob.map[kSnapshotKey] = snapshots;
    blob.map[kOrientationKey] = m_initialCameraOrientation;
    blob.keystoningPoints = m_keystoningPoints;
    return blob.write();
}

void CProcessEngine::deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString&)
{
    const EngineStateBlob blob = EngineStateBlob::read(state);
    if (!blob.readable)
        return;
    QMap<QString, Orvo::Dictionary> snapshots;
    ASSERT_X(blob.map.contains(kSnapshotKey), "engine state without snapshots");
    const QVariantMap snapshotTexts = blob.map.value(kSnapshotKey).toMap();
    for (auto text = snapshotTexts.cbegin(); text != snapshotTexts.cend(); ++text) {
        Orvo::Dictionary parameters;
        if (readLuaDictionary(text.value().toString(), kSnapshotName, &parameters))
            snapshots.insert(text.key(), parameters);
    }
    {
        CCheckedMutexLocker lock(&m_sharedStateMutex);
        m_keystoningPoints = blob.keystoningPoints;
        if (blob.map.contains(kInitialKey)) {
            m_initialParams.Clear();
            readLuaDictionary(blob.map.value(kInitialKey).toString(), kInitialKey, &m_initialParams);
        }
        if (blob.map.contains(kResultKey)) {
            m_resultParams.Clear();
            if (readLuaDictionary(blob.map.value(kResultKey).toString(), kResultKey, &m_resultParams))
                dropUnavailableAutoDistortion(m_resultParams);
        }
        m_snapshots = snapshots;
    }

    ASSERT_X(blob.map.contains(kOrientationKey), "engine state without camera orientation");
    const int storedOrientation = blob.map.value(kOrientationKey, 0).toInt();
    if (blob.map.contains(kRotationKey)) {
        const int storedRotation = blob.map.value(kRotationKey).toInt();
        if (m_initialCameraOrientation == storedOrientation) {
            m_currentImageRotation = storedRotation;
            // The mirror comes with the restored parameters; a state that
            // holds none shows the picture unmirrored.
            m_currentImageMirrored = m_resultParams.GetValueForKey(Orvo::kOutputMirrorKey).AsBool();
        } else {
            // The restored parameters carry the other picture's orientation:
            // they take this picture's, which is then re-based.
            applyRotationToParameters();
            const int rotation = remapRotationToOrientation(m_currentImageRotation, m_initialCameraOrientation,
                                                            storedRotation, storedOrientation);
            orientImageFromInitialState(rotation, orientationMirrors(m_initialCameraOrientation));
        }
    }
    if (imageProcessingNeeded)
        forceProcessImage();
}

bool CProcessEngine::isEqual(const QByteArray& first, const QByteArray& second)
{
    return parameterSets(EngineStateBlob::read(first)) == parameterSets(EngineStateBlob::read(second));
}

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

void CProcessEngine::setCurrentDictionaryAsSaveDictionary()
{
    CCheckedMutexLocker lock(&m_sharedStateMutex);
    m_savedParams = m_resultParams;
    m_savedKeystoningPoints = m_keystoningPoints;
}

void CProcessEngine::createSnaphot(const QString& name)
{
    {
        CCheckedMutexLocker lock(&m_sharedStateMutex);
        if (name.isEmpty()) {
            if (!m_hasInitialParamsBackup)
                return;
            m_initialParams = m_initialParamsBackup;
            m_initialParamsBackup.Clear();
            m_hasInitialParamsBackup = false;
        } else {
            if (!m_snapshots.contains(name))
                m_snapshots.insert(name, m_resultParams);
            if (!m_hasInitialParamsBackup) {
                m_initialParamsBackup = m_initialParams;
                m_hasInitialParamsBackup = true;
            }
            m_initialParams = m_snapshots.value(name);
        }
    }
    showBothPreviewsAgain();
}

void CProcessEngine::recallSnapshot(const QString& name)
{
    Orvo::Dictionary source;
    if (name.isEmpty()) {
        source = m_initialParamsBackup;
    } else {
        if (!m_snapshots.contains(name))
            return;
        source = m_snapshots.value(name);
    }
    clearResultParams(true);
    {
        CCheckedMutexLocker lock(&m_sharedStateMutex);
        m_resultParams = source;
    }
    applyRotationToParameters();
    calculateImageSize();
    queueLowResolutionRender(false, false);
    processImage();
    processImage();
    emit snapshotWasRecalled(name, m_resultParams);
}

void CProcessEngine::deleteSnapshot(const QString& name)
{
    if (name.isEmpty())
        return;
    CCheckedMutexLocker lock(&m_sharedStateMutex);
    m_snapshots.remove(name);
}

void CProcessEngine::renameSnapshot(const QString& newName, const QString& oldName)
{
    if (newName.isEmpty() || oldName.isEmpty() || !m_snapshots.contains(oldName) || m_snapshots.contains(newName))
        return;
    CCheckedMutexLocker lock(&m_sharedStateMutex);
    m_snapshots.insert(newName, m_snapshots.take(oldName));
}

void CProcessEngine::updateSnapshot(const QString& name, bool show)
{
    if (name.isEmpty() || !m_snapshots.contains(name))
        return;
    {
        CCheckedMutexLocker lock(&m_sharedStateMutex);
        m_snapshots[name] = m_resultParams;
    }
    reprocessSnapshot(name, show);
}

void CProcessEngine::reprocessSnapshot(const QString& name, bool show)
{
    if (!show)
        return;
    {
        CCheckedMutexLocker lock(&m_sharedStateMutex);
        m_initialParams = m_snapshots[name];
    }
    showBothPreviewsAgain();
}

// After the before picture's parameters changed: new sizes, then both previews.
void CProcessEngine::showBothPreviewsAgain()
{
    calculateImageSize();
    queueLowResolutionRender(false, false);
    processImage();
    queueLowResolutionRender(true, false);
    processImage();
}

QString CProcessEngine::getBeforeDictionary()
{
    std::string text;
    appendLuaDictionary(text, "dictionary", removeDefaultPropertiesFromDictionary(m_initialParams));
    return QString::fromStdString(text);
}

QString CProcessEngine::getAfterDictionary()
{
    std::string text;
    appendLuaDictionary(text, "dictionary", removeDefaultPropertiesFromDictionary(m_resultParams));
    return QString::fromStdString(text);
}

QString CProcessEngine::getResultState()
{
    Orvo::Dictionary parameters;
    Orvo::ValueArray coordinates;
    {
        CCheckedMutexLocker lock(&m_sharedStateMutex);
        parameters = m_resultParams;
        for (const QPointF& point : m_keystoningPoints) {
            coordinates.Append(point.x());
            coordinates.Append(point.y());
        }
    }
    std::string text;
    appendLuaDictionary(text, kResultKey, parameters);
    Orvo::LuaSerializer(0).Write("keystoningPoints", Orvo::Value(coordinates), text);
    return QString::fromStdString(text);
}
