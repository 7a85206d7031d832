/*
 * Reads a configured "host" or "host:port" into an endpoint, picks http for the loopback address
 * alone and https for every other host, builds request URLs from it, and checks a URL sent by the
 * service against the same host, scheme rule and port. An endpoint is either invalid, with an
 * empty host, or holds a host with port 0 or a given port.
 */
#include "soap/serviceEndpoint.h"

namespace {

const char kLoopbackAddress[] = "127.0.0.1";

int standardPort(const QString& scheme)
{
    return scheme == QLatin1String("https") ? 443 : 80;
}

} // namespace

ServiceEndpoint ServiceEndpoint::fromText(const QString& hostAndPort)
{
    ServiceEndpoint endpoint;
    const QString text = hostAndPort.trimmed();
    if (text.isEmpty())
        return endpoint;
    // The leading "//" makes QUrl read the text as an authority, so "host:8080" gives host and
    // port. A path, a query or user info shows that the text held more than that, so it is
    // refused.
    const QUrl parsed(QStringLiteral("//") + text, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty() || !parsed.path().isEmpty() || parsed.hasQuery() ||
        !parsed.userInfo().isEmpty())
        return endpoint;
    endpoint.m_host = parsed.host();
    // QUrl gives -1 when no port is named; qMax turns that into 0.
    endpoint.m_port = qMax(0, parsed.port());
    return endpoint;
}

bool ServiceEndpoint::isLoopback() const
{
    return m_host == QLatin1String(kLoopbackAddress);
}

QString ServiceEndpoint::scheme() const
{
    return useSecureHttp() ? QStringLiteral("https") : QStringLiteral("http");
}

QUrl ServiceEndpoint::url(const QString& pathAndQuery) const
{
    QUrl result(pathAndQuery);
    result.setScheme(scheme());
    result.setHost(m_host);
    if (m_port > 0)
        result.setPort(m_port);
    return result;
}

bool ServiceEndpoint::accepts(const QUrl& url) const
{
    if (!isValid() || !url.isValid() || url.host().compare(m_host, Qt::CaseInsensitive) != 0)
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && isLoopback()))
        return false;
    const int expectedPort = m_port > 0 ? m_port : standardPort(scheme);
    return url.port(standardPort(scheme)) == expectedPort && url.userInfo().isEmpty();
}
