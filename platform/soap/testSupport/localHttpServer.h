#pragma once

// A real HTTP server on 127.0.0.1 for the tests of the online services: it
// records every request and answers each path with the reply the test set
// for it, a failing status, or nothing at all (a stalled service). Made with
// a certificate and its key it speaks https (testCertificates.h).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrlQuery>

#include <functional>
#include <memory>

class QSslCertificate;
class QSslKey;
class QTcpSocket;

class LocalHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray target;  // path and query as sent
        QHash<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;

        QString path() const;
        QUrlQuery query() const;
        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    };

    struct Reply
    {
        int status = 200;
        QByteArray contentType = "text/xml; charset=utf-8";
        QByteArray body;
        bool stall = false;  // keep the connection open and never answer

        static Reply stalled();
    };

    LocalHttpServer();
    // Over TLS, presenting the certificate.
    LocalHttpServer(const QSslCertificate& certificate, const QSslKey& key);
    ~LocalHttpServer() override;

    // "127.0.0.1:<port>", as a service host setting holds it.
    QString hostAndPort() const;
    quint16 port() const { return m_server->serverPort(); }
    QString urlOf(const QString& path) const;

    // Every later request for the path gets this reply; other paths get 404.
    void route(const QString& path, const Reply& reply);

    QList<Request> requests() const { return m_requests; }
    QList<Request> requestsFor(const QString& path) const;
    // Runs the event loop until `count` requests have come in all, or fails
    // after a generous limit so that a broken test cannot hang.
    bool waitForRequests(int count);
    // The same for connections that have ended, with a request or without
    // one (a client that refused the server's certificate closes its own).
    bool waitForEndedConnections(int count);

signals:
    void requestReceived();
    void connectionEnded();

private:
    template <typename Signal>
    bool waitFor(Signal signal, const std::function<bool()>& done);
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Reply& reply);

    std::unique_ptr<QTcpServer> m_server;
    bool m_secure = false;
    QHash<QString, Reply> m_routes;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Request> m_requests;
    int m_endedConnections = 0;
};
