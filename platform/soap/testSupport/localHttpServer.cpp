/*
 * Runs an HTTP server, or with a certificate an HTTPS server, on a free loopback port for tests.
 * Each accepted socket gets a byte buffer that grows on every readyRead until one whole request,
 * meaning the header block plus the body its Content-Length announces, can be parsed. The request
 * is then recorded, and the reply routed for its path is written before the socket is closed; a
 * stalled route leaves the socket open. Routes, recorded requests and the per-socket buffers live
 * on the server object and change only inside its event loop. Tests set routes before the client
 * sends, then call waitForRequests or waitForEndedConnections to spin a local loop until the
 * counts are reached.
 */
#include "localHttpServer.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

// Upper bound in milliseconds for each waitFor call; when it passes, the wait returns whatever the
// condition says at that moment.
const int kWaitLimitMs = 20000;

// The header block and the body length it announces; false while incomplete.
bool parseRequest(const QByteArray& buffer, LocalHttpServer::Request& request, int& consumed)
{
    // Until the blank line has arrived nothing is parsed and the caller keeps buffering; for "GET
    // /a HTTP/1.1\r\nHost: x\r\n\r\n" headerEnd is 24.
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    // Splitting on '\n' leaves a '\r' at the end of each line except the last, which is why the
    // request line, names and values are all trimmed.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    // A request line without a target is answered with false, exactly like an incomplete header
    // block.
    if (requestLine.size() < 2)
        return false;
    request.method = requestLine.at(0);
    request.target = requestLine.at(1);
    for (int index = 1; index < lines.size(); ++index) {
        const int colon = lines.at(index).indexOf(':');
        // A line without a name before its colon is skipped; names are lower-cased so
        // Request::header matches any case, and a repeated header keeps its last value because
        // QHash::insert replaces.
        if (colon > 0)
            request.headers.insert(lines.at(index).left(colon).trimmed().toLower(),
                                   lines.at(index).mid(colon + 1).trimmed());
    }
    // A missing or non-numeric Content-Length reads as 0, so the body is taken as empty.
    const int length = request.headers.value("content-length").toInt();
    // Waits for the whole announced body: with headerEnd 24 and Content-Length 10 the buffer needs
    // 38 bytes.
    if (buffer.size() < headerEnd + 4 + length)
        return false;
    request.body = buffer.mid(headerEnd + 4, length);
    // Only this request's bytes count as consumed, so anything after it stays in the buffer.
    consumed = headerEnd + 4 + length;
    return true;
}

// Hands out connections that speak TLS with the certificate.
class TlsServer : public QTcpServer
{
public:
    // Overriding incomingConnection wraps each accepted descriptor in a QSslSocket before it is
    // queued, so nextPendingConnection hands out sockets already in their server handshake.
    TlsServer(const QSslCertificate& certificate, const QSslKey& key) : m_certificate(certificate), m_key(key) {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket(this);
        // A descriptor that cannot be adopted is dropped without ever being queued.
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        // Encryption starts before the socket is queued, so readyRead later delivers only
        // decrypted bytes.
        socket->startServerEncryption();
        addPendingConnection(socket);
    }

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
};

// Any status other than these three gets a generic phrase; clients act on the number.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

QString LocalHttpServer::Request::path() const
{
    // Drops the query, so "/a?b=c" matches the route and requestsFor entries for "/a".
    return QUrl(QString::fromUtf8(target)).path();
}

QUrlQuery LocalHttpServer::Request::query() const
{
    return QUrlQuery(QUrl(QString::fromUtf8(target)));
}

LocalHttpServer::Reply LocalHttpServer::Reply::stalled()
{
    Reply reply;
    reply.stall = true;
    return reply;
}

LocalHttpServer::LocalHttpServer() : m_server(std::make_unique<QTcpServer>())
{
    connect(m_server.get(), &QTcpServer::newConnection, this, &LocalHttpServer::onNewConnection);
    // Port 0 lets the system pick a free port, which port() then reports.
    m_server->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
}

LocalHttpServer::LocalHttpServer(const QSslCertificate& certificate, const QSslKey& key)
    : m_server(std::make_unique<TlsServer>(certificate, key)), m_secure(true)
{
    connect(m_server.get(), &QTcpServer::newConnection, this, &LocalHttpServer::onNewConnection);
    m_server->listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
}

LocalHttpServer::~LocalHttpServer()
{
    // Sockets still open, stalled ones included, are cut at once without flushing.
    for (QTcpSocket* socket : m_buffers.keys())
        socket->abort();
}

QString LocalHttpServer::hostAndPort() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

QString LocalHttpServer::urlOf(const QString& path) const
{
    // The scheme follows which constructor built the server.
    return QStringLiteral("%1://%2%3").arg(QLatin1String(m_secure ? "https" : "http"), hostAndPort(), path);
}

void LocalHttpServer::route(const QString& path, const Reply& reply)
{
    // A second route for the same path replaces the first; the key is matched against paths
    // without their query.
    m_routes.insert(path, reply);
}

QList<LocalHttpServer::Request> LocalHttpServer::requestsFor(const QString& path) const
{
    QList<Request> found;
    for (const Request& request : m_requests) {
        if (request.path() == path)
            found.append(request);
    }
    return found;
}

bool LocalHttpServer::waitForRequests(int count)
{
    // The count is the total recorded since construction, not the number of new requests.
    return waitFor(&LocalHttpServer::requestReceived, [&] { return m_requests.size() >= count; });
}

bool LocalHttpServer::waitForEndedConnections(int count)
{
    return waitFor(&LocalHttpServer::connectionEnded, [&] { return m_endedConnections >= count; });
}

template <typename Signal>
bool LocalHttpServer::waitFor(Signal signal, const std::function<bool()>& done)
{
    // Checked first because signals emitted before this call are not seen by the loop below.
    if (done())
        return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Each emission re-checks the condition; the loop is the connection's context, so the
    // connection ends with it.
    connect(this, signal, &loop, [&] {
        if (done())
            loop.quit();
    });
    limit.start(kWaitLimitMs);
    loop.exec();
    // The result comes from the condition, not from what ended the loop, so a condition met as the
    // timer fires still succeeds.
    return done();
}

void LocalHttpServer::onNewConnection()
{
    // Drains the whole queue because one newConnection signal can stand for several connections.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // TLS sockets start as children of TlsServer; reparenting ties every socket's lifetime to
        // this object.
        socket->setParent(this);
        // The buffer entry marks the socket as live; the destructor walks these keys.
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            // deleteLater rather than delete, because this runs inside the socket's own signal.
            socket->deleteLater();
            ++m_endedConnections;
            emit connectionEnded();
        });
    }
}

void LocalHttpServer::onReadyRead(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer.append(socket->readAll());
    Request request;
    int consumed = 0;
    // At most one request is parsed per readyRead; leftover bytes wait in the buffer.
    if (!parseRequest(buffer, request, consumed))
        return;
    buffer.remove(0, consumed);
    m_requests.append(request);
    // An unrouted path gets a 404 with a plain-text body.
    const Reply reply = m_routes.value(request.path(), Reply{404, "text/plain", "not found", false});
    // Recorded and signalled before answering, so a waiting test sees the request even when the
    // route stalls.
    emit requestReceived();
    if (!reply.stall)
        answer(socket, reply);
}

void LocalHttpServer::answer(QTcpSocket* socket, const Reply& reply)
{
    // Status 404, for example, gives the line "HTTP/1.1 404 Not Found".
    QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    response += "Content-Type: " + reply.contentType + "\r\n";
    response += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    // "Connection: close" matches the disconnect below: each connection carries exactly one
    // answered request.
    response += "Connection: close\r\n\r\n";
    response += reply.body;
    socket->write(response);
    // disconnectFromHost closes only after pending data is written, so the body is sent in full.
    socket->disconnectFromHost();
}
