#pragma once

#include <QString>
#include <QUrl>

// The host of a web service as configured ("host" or "host:port"), and the
// rules that keep the program talking to it alone: plain http only to the
// loopback address 127.0.0.1, https everywhere else, and addresses handed out
// by the service accepted only when they lead back to the same host.
class ServiceEndpoint
{
public:
    ServiceEndpoint() = default;
    // An empty or unreadable text gives an endpoint that is not valid.
    static ServiceEndpoint fromText(const QString& hostAndPort);

    bool isValid() const { return !m_host.isEmpty(); }
    QString host() const { return m_host; }
    // 0 for the scheme's standard port.
    int port() const { return m_port; }
    bool isLoopback() const;
    bool useSecureHttp() const { return !isLoopback(); }
    QString scheme() const;
    // "<scheme>://<host>[:<port>]<path>"; the query stays as given.
    QUrl url(const QString& pathAndQuery) const;
    // Whether an address that came from the service may be used: http(s)
    // (https unless the host is the loopback address) to this host and port.
    bool accepts(const QUrl& url) const;

private:
    QString m_host;
    int m_port = 0;
};
