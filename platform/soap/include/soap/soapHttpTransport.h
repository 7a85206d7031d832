#pragma once

#include "soap/soapMessage.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>


// Posts SOAP requests over HTTP(S) and reads their replies. Every request
// ends with responseReady(), whatever its outcome: a reply that holds an
// envelope (a fault included, whatever the HTTP status) is read as it is;
// a network error, a time-out or a reply without envelope becomes a fault
// of the transport, "Network transport error (<code>): <text>".
class QtSoapHttpTransport : public QObject
{
    Q_OBJECT

public:
    static const int kDefaultTimeoutMs = 30000;

    explicit QtSoapHttpTransport(QObject* parent = nullptr);
    ~QtSoapHttpTransport() override;

    // Port 0 is the scheme's standard port.
    void setHost(const QString& host, bool useSecureHttp = false, int port = 0);
    // Sent as the "SOAPAction" header of the next requests.
    void setAction(const QString& action);
    // How long a request may wait for its reply before it is given up.
    void setTimeout(int milliseconds);

    // Posts the message to the path of the host. A request still pending is
    // dropped without a word: only the newest one reports.
    void submitRequest(const QtSoapMessage& request, const QString& path);
    // Aborts the pending request; it then reports as cancelled.
    void abort();

    // The reply to the last request; a fault until one has come.
    const QtSoapMessage& getResponse() const { return m_response; }
    // The network reply of the last request, null before the first one.
    QNetworkReply* networkReply() const { return m_reply; }
    // Whether the last request ended because its owner aborted it (a
    // time-out is not a cancellation).
    bool wasCancelled() const { return m_cancelled; }

signals:
    void responseReady();

private:
    void onReplyFinished();
    void onTimeout();
    void dropReply();

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timer;
    QString m_host;
    bool m_secure = false;
    int m_port = 0;
    QString m_action;
    QtSoapMessage m_response;
    bool m_timedOut = false;
    bool m_cancelled = false;
};
