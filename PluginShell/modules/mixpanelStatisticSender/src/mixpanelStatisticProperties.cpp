// What the events say about the run, the picture and its corrections.

#include "mixpanelStatisticSender/mixpanelStatisticHandler.h"

#include "baseStandaloneApplication/applicationInterface.h"
#include "engineHelpers/CEutils.h"
#include "interfaces/IProcessEngine.h"
#include "statisticSender/hardwareCollector.h"
#include "utilsDll/logging.h"
#include "utilsDll/photoshopDataStructure.h"
#include "utilsDll/processUtilities.h"

#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"
#include "Orvo/ParameterKeys.h"

#include <QDateTime>

namespace {

// At most two displays are described in detail, while "Display count" still reports them all.
const int kMostReportedDisplays = 2;

QString oneDecimal(double value)
{
    // Fixed notation with one decimal, so 1536 / 1024.0 becomes "1.5".
    return QString::number(value, 'f', 1);
}

bool isTrue(const Orvo::Dictionary& parameters, const char* key)
{
    return parameters.GetValueForKey(key).AsBool();
}

QString text(const Orvo::Dictionary& parameters, const char* key)
{
    return QString::fromStdString(parameters.GetValueForKey(key).AsString());
}

bool sameText(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// True when the current keystoning points are not equal to the given default point set.
bool pointsDifferFrom(const Orvo::Dictionary& parameters, const Orvo::ValueArray& defaults)
{
    return !(parameters.GetValueForKey(Orvo::Keys::kKeystoningPoints) == Orvo::Value(defaults));
}

QString distortionCorrection(const Orvo::Dictionary& parameters, IProcessEngine* engine)
{
    // "None" unless distortion correction is active and a type is set. An automatic type reads
    // "Auto" when the engine has no opened file path and "Auto with EXIF import" when it has one;
    // any other non-empty type counts as "Manual", and an empty type as "None".
    if (!isTrue(parameters, Orvo::Keys::kDistortionActive) || !parameters.HasKey(Orvo::Keys::kDistortionType))
        return QStringLiteral("None");
    const QString type = text(parameters, Orvo::Keys::kDistortionType);
    if (sameText(type, Orvo::Keys::kDistortionTypeAuto))
        return engine->getOpenedFilePath().isEmpty() ? QStringLiteral("Auto") : QStringLiteral("Auto with EXIF import");
    return type.isEmpty() ? QStringLiteral("None") : QStringLiteral("Manual");
}

QString deformationCorrection(const Orvo::Dictionary& parameters)
{
    // The reported value is the deformation type text itself, or "None" when correction is
    // inactive or the type is empty.
    if (!isTrue(parameters, Orvo::Keys::kAnamorphosisActive) ||
        text(parameters, Orvo::Keys::kAnamorphosisType).isEmpty())
        return QStringLiteral("None");
    return text(parameters, Orvo::Keys::kAnamorphosisType);
}

QString perspectiveCorrection(const Orvo::Dictionary& parameters, const Orvo::Dictionary& changed)
{
    if (!isTrue(parameters, Orvo::Keys::kKeystoningActive) || !parameters.HasKey(Orvo::Keys::kKeystoningMode))
        return QStringLiteral("None");
    const QString mode = text(parameters, Orvo::Keys::kKeystoningMode);
    // This can start as true only for a mode other than the three named ones. Any of the seven
    // keystoning keys with a non-default value in changed then marks the correction as used, so
    // one of the three modes always gets past the check below.
    bool untouched = !sameText(mode, Orvo::Keys::kKeystoningModeParallel) &&
                     !sameText(mode, Orvo::Keys::kKeystoningModeRectangle) &&
                     !sameText(mode, Orvo::Keys::kKeystoningModeFourLines);
    for (const char* key : {Orvo::Keys::kKeystoningBlendingIntensity, Orvo::Keys::kKeystoningKeepCenter,
                            Orvo::Keys::kKeystoningUpDown, Orvo::Keys::kKeystoningLeftRight,
                            Orvo::Keys::kKeystoningScale, Orvo::Keys::kKeystoningHVRatio,
                            Orvo::Keys::kKeystoningPoints})
        untouched = untouched && !changed.HasKey(key);
    if (untouched)
        return QStringLiteral("None");
    // Slider changes without tool changes mean "Manual", and this takes precedence over the mode.
    if (parameters.HasKey(Orvo::Keys::kKeystoningChangedBySlider) &&
        !parameters.HasKey(Orvo::Keys::kKeystoningChangedByTool))
        return QStringLiteral("Manual");
    // A mode counts only when its points moved away from its defaults. Rectangle must differ from
    // both the clockwise and the counter-clockwise defaults, and Parallel mode with untouched
    // default points falls through to "Manual".
    if (sameText(mode, Orvo::Keys::kKeystoningModeParallel) &&
        pointsDifferFrom(parameters, defaultKeystoningPointsCounterClockwise()))
        return QStringLiteral("Parallel");
    if (sameText(mode, Orvo::Keys::kKeystoningModeRectangle) &&
        pointsDifferFrom(parameters, defaultKeystoningPointsClockwise()) &&
        pointsDifferFrom(parameters, defaultKeystoningPointsCounterClockwise()))
        return QStringLiteral("Rectangle");
    if (sameText(mode, Orvo::Keys::kKeystoningModeFourLines) &&
        pointsDifferFrom(parameters, defaultKeystoning8Points()))
        return QStringLiteral("8 points");
    return QStringLiteral("Manual");
}

QString horizonCorrection(const Orvo::Dictionary& parameters, const Orvo::Dictionary& changed)
{
    // Horizon is reported only when keystoning is active and the horizon has a non-default value.
    // Slider-only changes mean "Manual", and anything else means "Tool".
    if (!isTrue(parameters, Orvo::Keys::kKeystoningActive) || !parameters.HasKey(Orvo::Keys::kKeystoningMode) ||
        !parameters.HasKey(Orvo::Keys::kKeystoningHorizon) || !changed.HasKey(Orvo::Keys::kKeystoningHorizon))
        return QStringLiteral("None");
    if (parameters.HasKey(Orvo::Keys::kHorizonChangedBySlider) &&
        !parameters.HasKey(Orvo::Keys::kHorizonChangedByTool))
        return QStringLiteral("Manual");
    return QStringLiteral("Tool");
}

QString versionText(const UtilsDll::BinaryVersion& version)
{
    if (!version.text.isEmpty())
        return version.text;
    if (version.majorNumber || version.minorNumber || version.buildNumber || version.revisionNumber)
        return QStringLiteral("%1.%2.%3.%4")
            .arg(version.majorNumber)
            .arg(version.minorNumber)
            .arg(version.buildNumber)
            .arg(version.revisionNumber);
    return QString();
}

} // namespace

StatisticProperties MixpanelStatisticHandler::startupProperties() const
{
    StatisticProperties properties;
    // Needs m_application; its only caller returns early without one. The time is given in
    // seconds, so 1500 ms becomes "1.5".
    const qint64 startupMs = m_application->getStartDateTime().msecsTo(QDateTime::currentDateTime());
    properties << qMakePair(QStringLiteral("Startup time"), oneDecimal(startupMs / 1000.0))
               << qMakePair(QStringLiteral("Method"), launchMethod());
    const QString hostVersion = hostApplicationVersion();
    if (!hostVersion.isEmpty())
        properties << qMakePair(QStringLiteral("Host app version"), hostVersion);

    const SHardwareInfo hardware = SingleThreadSingleton<HardwareCollector>::instance().hardwareInfo();
    properties << qMakePair(QStringLiteral("CPU model"), hardware.cpuModel)
               << qMakePair(QStringLiteral("CPU speed"), oneDecimal(hardware.cpuSpeed))
               << qMakePair(QStringLiteral("CPU architecture"), QStringLiteral("32-bit"))
               << qMakePair(QStringLiteral("CPU count"), QString::number(hardware.cpuCount))
               << qMakePair(QStringLiteral("Memory size"), oneDecimal(hardware.memorySize / 1024.0))
               << qMakePair(QStringLiteral("Swap size"), oneDecimal(hardware.swapSize / 1024.0))
               << qMakePair(QStringLiteral("Display count"), QString::number(hardware.displayList.size()));
    for (int index = 0; index < hardware.displayList.size() && index < kMostReportedDisplays; ++index) {
        const DisplayInfo& display = hardware.displayList.at(index);
        // Keys come out as "Display1 model", "Display2 width" and so on, numbered from 1.
        const QString prefix = QStringLiteral("Display%1 ").arg(index + 1);
        properties << qMakePair(prefix + "model", display.model)
                   << qMakePair(prefix + "width", QString::number(display.width))
                   << qMakePair(prefix + "height", QString::number(display.height));
    }
    return properties;
}

QString MixpanelStatisticHandler::launchMethod() const
{
    if (!m_application)
        return QString();
    // Any mode other than Standalone counts as "Plugin"; a standalone run counts as "Open with"
    // when it was started with files.
    if (m_application->getAppMode() != Standalone)
        return QStringLiteral("Plugin");
    return m_application->isStartedWithFiles() ? QStringLiteral("Open with") : QStringLiteral("Direct launch");
}

QString MixpanelStatisticHandler::hostApplicationVersion() const
{
    if (!m_application)
        return QString();
    // A standalone run has no host version. In Photoshop it comes from the plugin exchange
    // structure, and in Lightroom from the file version of the running lightroom.exe.
    switch (m_application->getAppMode()) {
    case Standalone: return QString();
    case Photoshop: return m_application->getPluginDataStructure()->hostAppVersion();
    case Lightroom: return versionText(UtilsDll::binaryFileVersionByProcessName(QStringLiteral("lightroom.exe")));
    default: ASSERT(false); return QString();
    }
}

void MixpanelStatisticHandler::addPictureProperties(StatisticProperties& properties,
                                                    const QString& outputFileFormat) const
{
    // In Photoshop the picture properties come from the exchange structure and from the metadata
    // of the image file it names, not from the engine. "Input format" repeats the output format
    // argument.
    if (m_application && m_application->getAppMode() == Photoshop) {
        ORVO_lmrv2::PluginDataStructure* exchange = m_application->getPluginDataStructure();
        Orvo::StatusTemplate status;
        Orvo::Image* picture = Orvo::LoadInfoImage(exchange->imageFileName().toUtf8().constData(),
                                                   Orvo::kFileFormatUnknown, imageLoadOptions(), &status);
        properties << qMakePair(QStringLiteral("Input format"), outputFileFormat)
                   << qMakePair(QStringLiteral("Input megapixels"),
                                megapixelsString(exchange->pictureWidth(), exchange->pictureHeight()))
                   << qMakePair(QStringLiteral("Body maker"), getExifMaker(picture))
                   << qMakePair(QStringLiteral("Body model"), getExifModel(picture))
                   << qMakePair(QStringLiteral("Lens"), getExifLensDescription(picture));
        // Loading can fail and leave picture null, so it is released only when it was loaded.
        if (picture)
            picture->Release();
    } else {
        // Outside Photoshop, the engine supplies every picture property.
        properties << qMakePair(QStringLiteral("Input format"), m_processEngine->inputFormat())
                   << qMakePair(QStringLiteral("Input megapixels"), m_processEngine->inputMegapixels())
                   << qMakePair(QStringLiteral("Body maker"), m_processEngine->bodyMaker())
                   << qMakePair(QStringLiteral("Body model"), m_processEngine->bodyModel())
                   << qMakePair(QStringLiteral("Lens"), m_processEngine->lens());
    }
}

void MixpanelStatisticHandler::addCorrectionProperties(StatisticProperties& properties) const
{
    // changed is the parameter set without its default-valued entries, and the perspective and
    // horizon checks use it to tell whether a setting actually moved.
    const Orvo::Dictionary parameters = m_processEngine->getLastTransformInParams();
    const Orvo::Dictionary changed = removeDefaultPropertiesFromDictionary(parameters);
    properties << qMakePair(QStringLiteral("Distortion correction"), distortionCorrection(parameters, m_processEngine))
               << qMakePair(QStringLiteral("Deformation correction"), deformationCorrection(parameters))
               << qMakePair(QStringLiteral("Perspective correction"), perspectiveCorrection(parameters, changed))
               << qMakePair(QStringLiteral("Horizon correction"), horizonCorrection(parameters, changed));
}
