/*
 * Sends each SOAP request as an HTTP POST and starts a single-shot timer. Whatever ends the
 * request (a reply, an error, an abort or a time-out) leaves a message in m_response and then
 * emits responseReady. Only one reply is live at a time: submitRequest drops the previous one
 * first, so that reply never reaches onReplyFinished. A time-out aborts the reply, which then
 * finishes through the same path with m_timedOut set.
 */
#include "soap/soapHttpTransport.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace {

QString transportFault(int code, const QString& text)
{
    return QStringLiteral("Network transport error (%1): %2").arg(code).arg(text);
}

} // namespace

QtSoapHttpTransport::QtSoapHttpTransport(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDefaultTimeoutMs);
    connect(&m_timer, &QTimer::timeout, this, &QtSoapHttpTransport::onTimeout);
    // Until the first reply arrives, getResponse gives this fault, with code 0 (NoError).
    m_response.setTransportFault(transportFault(QNetworkReply::NoError, QStringLiteral("no request was sent")));
}

QtSoapHttpTransport::~QtSoapHttpTransport()
{
    dropReply();
}

void QtSoapHttpTransport::setHost(const QString& host, bool useSecureHttp, int port)
{
    m_host = host;
    m_secure = useSecureHttp;
    m_port = port;
}

void QtSoapHttpTransport::setAction(const QString& action)
{
    m_action = action;
}

void QtSoapHttpTransport::setTimeout(int milliseconds)
{
    m_timer.setInterval(milliseconds);
}

void QtSoapHttpTransport::submitRequest(const QtSoapMessage& request, const QString& path)
{
    // The old reply is disconnected before it is aborted, so its finished signal cannot report for
    // the new request.
    dropReply();
    m_timedOut = false;
    m_cancelled = false;

    QUrl url;
    url.setScheme(m_secure ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(m_host);
    if (m_port > 0)
        url.setPort(m_port);
    url.setPath(path);

    QNetworkRequest httpRequest(url);
    httpRequest.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml;charset=utf-8"));
    // The action is sent inside double quotes.
    httpRequest.setRawHeader("SOAPAction", '"' + m_action.toUtf8() + '"');
    // A redirect could carry the request to another host: none is followed.
    httpRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    m_reply = m_network.post(httpRequest, request.toXmlUtf8());
    connect(m_reply.data(), &QNetworkReply::finished, this, &QtSoapHttpTransport::onReplyFinished);
    m_timer.start();
}

void QtSoapHttpTransport::abort()
{
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
}

void QtSoapHttpTransport::onTimeout()
{
    m_timedOut = true;
    // m_timedOut is set before the abort so that onReplyFinished can tell a time-out apart from an
    // abort by the owner.
    abort();
}

void QtSoapHttpTransport::onReplyFinished()
{
    m_timer.stop();
    // m_reply is a QPointer, so it reads null once the reply has been deleted; in that case
    // nothing is reported.
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    const QNetworkReply::NetworkError error = reply->error();
    // An abort shows up as OperationCanceledError, and it counts as a cancellation only when the
    // timer did not cause it.
    m_cancelled = error == QNetworkReply::OperationCanceledError && !m_timedOut;

    // Services answer faults with status 500: the envelope counts, not the status.
    // An aborted reply is closed and has nothing to read.
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    // When there is no envelope, the fault text is chosen in this order: time-out first (its error
    // is then OperationCanceledError), then the network error, then a reply that arrived whole but
    // holds no envelope.
    if (!m_response.setContent(body)) {
        if (m_timedOut)
            m_response.setTransportFault(transportFault(QNetworkReply::TimeoutError,
                                                        QStringLiteral("the service did not answer in time")));
        else if (error != QNetworkReply::NoError)
            m_response.setTransportFault(transportFault(error, reply->errorString()));
        else
            m_response.setTransportFault(transportFault(QNetworkReply::UnknownContentError,
                                                        QStringLiteral("the reply holds no SOAP envelope")));
    }
    emit responseReady();
}

void QtSoapHttpTransport::dropReply()
{
    m_timer.stop();
    if (!m_reply)
        return;
    // Disconnecting first keeps any finished signal raised by the abort away from onReplyFinished.
    m_reply->disconnect(this);
    m_reply->abort();
    // deleteLater lets a reply that is still sending a signal finish it, as when a responseReady
    // handler calls submitRequest.
    m_reply->deleteLater();
    m_reply = nullptr;
}
