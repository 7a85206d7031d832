#pragma once

#include "soap/soapHttpTransport.h"

#include <QObject>
#include <QPair>
#include <QStringList>

class QSettings;
struct SHardwareInfo;

// Reports usage statistics to the statistics service as one SOAP request,
// "SendPluginUserInfo", at most once a day: the anonymous user id, the
// product, the machine and the usage counters kept in the settings (group
// "UsageStatistic"). Nothing at all is sent while the user has usage
// statistics switched off, or while no statistics host is configured.
class CStatisticSender : public QObject
{
    Q_OBJECT

public:
    CStatisticSender();
    ~CStatisticSender() override;

    // Builds and submits the request without the daily check.
    void sendRequest();
    // Resets the counters when the program version changed since the last check.
    void checkProductVersion();
    void incrementLaunchCount(int appMode);

    static void incrementProcessedImageCount(int appMode);
    static int launchCount(int appMode);
    static QString launchCountKey(int appMode);
    static QStringList counterKeys();
    static int readCounter(QSettings& settings, const QString& key);

    virtual void resetCounters();
    virtual QString actionUrl();
    virtual QString methodName();
    virtual QString methodNamespace();
    virtual void addProductInfo(QtSoapMessage& message, const QString& version);
    virtual void addSystemInfo(QtSoapMessage& message, int revision);
    // A place for subclasses; adds nothing.
    virtual void addExtraInfo(QtSoapMessage& message, int revision);
    virtual void addPluginInfo(QtSoapMessage& message, int revision);

public slots:
    void sendStatistic();
    void responseSuccess();

private:
    // The statistics host: the environment's "ORVO_LUMARO2_STATISTIC_URL"
    // when set and not empty, else the preferences file's.
    static QString statisticsHost();

    QtSoapHttpTransport m_transport;
};
