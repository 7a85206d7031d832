#pragma once

#include "mixpanelStatisticSender/mixpanelJson.h"
#include "soap/serviceEndpoint.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QString>

class QNetworkReply;

using StatisticProperties = QList<QPair<QString, QString>>;

// Delivers one usage event to the analytics service's track address: the
// caller's properties completed with the standard ones (project token,
// anonymous user id, time, local address) and the program's own, written as
// JSON, encoded in Base64 and sent as the "data" query value of a GET. Nothing
// is sent while no analytics host or token is configured, and no request
// waits longer than the configured time-out.
class CMixpanelStatisticSender : public QObject
{
    Q_OBJECT

public:
    CMixpanelStatisticSender(const QString& hostApplicationName, const QString& token, QObject* parent);
    ~CMixpanelStatisticSender() override;

    // With `wait`, returns once the reply has finished or timed out.
    void send(const QString& event, const StatisticProperties& properties, bool wait);
    // Returns once every event sent without waiting has had its reply or timed out.
    void waitForReplies();

protected:
    virtual void addServiceProperties(MixpanelJson::QJsonObject& properties);
    virtual void addCommonProperties(MixpanelJson::QJsonObject& properties);
    virtual void addExtraProperties(MixpanelJson::QJsonObject& properties, const StatisticProperties& extra);

private:
    static void waitForReply(QNetworkReply* reply);

    QString m_token;
    QString m_userId;
    ServiceEndpoint m_endpoint;
    QString m_instance;
    int m_timeoutMs;
    QNetworkAccessManager m_network;
};
