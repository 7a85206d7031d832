#pragma once

#include "mixpanelStatisticSender/mixpanelStatisticSender.h"

#include <QMetaType>
#include <QObject>
#include <QPointer>

class IApplicationInterface;
class IProcessEngine;

// A calibration module the user installed, for "New module installed".
struct DownloadedModuleData
{
    enum InstallMethod { Unknown = 0, AutoDownload = 1, WithAmbiguity = 2, Upgrade = 3 };

    QString cafId;
    QString bodyMaker;
    QString bodyModel;
    QString lens;
    int installMethod = Unknown;
};
Q_DECLARE_METATYPE(DownloadedModuleData)

// Decides which usage events the program reports and with which properties:
// "Session Started" once per run (with "Abnormal termination" after a run
// that did not end normally), "Image saved" for every saved picture and "New
// module installed". Nothing is sent while the user has usage statistics
// switched off ("OrvoSendStat").
class MixpanelStatisticHandler : public QObject
{
    Q_OBJECT

public:
    // Starts the collection of the machine description.
    explicit MixpanelStatisticHandler(QObject* parent);
    ~MixpanelStatisticHandler() override;

    // Without an engine the picture and correction properties are left out.
    void setProcessEngine(IProcessEngine* engine) { m_processEngine = engine; }
    void setApplication(IApplicationInterface* application) { m_application = application; }

    // For the end of a run, which would otherwise take along the events it
    // only asked for: a "Session Started" that waits for the machine
    // description goes out once the description is ready, and every event
    // under way gets its reply. Each wait ends at the request time-out.
    void deliverPendingEvents();

public slots:
    void sendSessionStartedStatistics();
    // `outputFileFormat`: "JPG", "TIFF" or "Buffer".
    void sendImageSavedStatistics(const QString& outputFileFormat);
    void sendNewModuleInstalledStatistics(const DownloadedModuleData& data);

private:
    void ensureSender();
    StatisticProperties startupProperties() const;
    QString launchMethod() const;
    QString hostApplicationVersion() const;
    void addPictureProperties(StatisticProperties& properties, const QString& outputFileFormat) const;
    void addCorrectionProperties(StatisticProperties& properties) const;
    static QString installMethodToString(int method);

    IProcessEngine* m_processEngine = nullptr;
    IApplicationInterface* m_application = nullptr;
    CMixpanelStatisticSender* m_sender = nullptr;
    bool m_startEventSent = false;
};
