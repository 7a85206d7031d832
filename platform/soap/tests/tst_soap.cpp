// The SOAP client: the request as a service reads it, the reply in each of
// its outcomes (answer, fault with any status, network error, time-out,
// cancellation, no envelope), and the endpoint rules.

#include "soapReplies.h"
#include "soap/serviceEndpoint.h"
#include "soap/soapHttpTransport.h"

#include <QDomDocument>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

namespace {

// The SOAPAction sent by submit is this namespace followed by "/FindUpdate".
const char kServiceNamespace[] = "http://updates.example/CheckForUpdates";
// The one path both the test routes and the transport requests use.
const char kPath[] = "/CheckForUpdates/WSCheckForUpdates.asmx";

// Both arguments have an empty namespace, so they must be sent unqualified.
QtSoapMessage findUpdateRequest()
{
    QtSoapMessage message;
    message.setMethod(QtSoapQName("FindUpdate", kServiceNamespace));
    message.addMethodArgument("product", "", "CAFList100");
    message.addMethodArgument("platform", "", "Win");
    return message;
}

} // namespace

// Each slot makes its own LocalHttpServer, so routes and recorded requests never carry over
// between slots.
class TestSoap : public QObject
{
    Q_OBJECT

    // Submits one request to the server's path and waits for its end.
    void submit(QtSoapHttpTransport& transport, LocalHttpServer& server, int timeoutMs = 20000)
    {
        const ServiceEndpoint endpoint = ServiceEndpoint::fromText(server.hostAndPort());
        transport.setHost(endpoint.host(), endpoint.useSecureHttp(), endpoint.port());
        transport.setAction(QString(kServiceNamespace) + "/FindUpdate");
        transport.setTimeout(timeoutMs);
        // The spy exists before submitting, so an emission made during submitRequest is still
        // counted.
        QSignalSpy ready(&transport, &QtSoapHttpTransport::responseReady);
        transport.submitRequest(findUpdateRequest(), kPath);
        // Thirty seconds is longer than the default transport timeout of twenty, so a time-out is
        // still reported before the spy gives up.
        QVERIFY(ready.wait(30000));
        // A submitted request must report exactly once, whatever its outcome.
        QCOMPARE(ready.count(), 1);
    }

private slots:
    // Runs without any network: the message is serialized, then parsed with namespace processing
    // on so that namespaces can be compared.
    void requestIsSoap11WithUnqualifiedArguments()
    {
        QtSoapMessage message;
        message.setMethod(QtSoapQName("SendPluginUserInfo", "http://stat.example/Stat"));
        // The markup characters only come back unchanged if the serializer escaped them.
        message.addMethodArgument("userID", "", "<id & more>");
        QtSoapStruct info(QtSoapQName("productInfo"));
        info.insert(QtSoapType::integer(QtSoapQName("revision"), 2));
        info.insert(QtSoapType::boolean(QtSoapQName("ORVO_Feedback_Enabled"), false));
        info.insert(QtSoapType::real(QtSoapQName("SYS_CPU_Speed"), 2.6f));
        message.addMethodArgument(info);

        QDomDocument document;
        QVERIFY(document.setContent(message.toXmlUtf8(), true));
        const QDomElement root = document.documentElement();
        QCOMPARE(root.localName(), QString("Envelope"));
        QCOMPARE(root.namespaceURI(), QString("http://schemas.xmlsoap.org/soap/envelope/"));
        const QDomElement body = root.firstChildElement();
        QCOMPARE(body.localName(), QString("Body"));
        QCOMPARE(body.namespaceURI(), root.namespaceURI());
        const QDomElement method = body.firstChildElement();
        QCOMPARE(method.localName(), QString("SendPluginUserInfo"));
        QCOMPARE(method.namespaceURI(), QString("http://stat.example/Stat"));

        const QDomElement userId = method.firstChildElement();
        QCOMPARE(userId.localName(), QString("userID"));
        // An argument with an empty namespace must stay unqualified after parsing, so it cannot
        // inherit the method's namespace through a default xmlns.
        QVERIFY(userId.namespaceURI().isEmpty());
        QCOMPARE(userId.text(), QString("<id & more>"));
        QCOMPARE(userId.attributeNS("http://www.w3.org/2001/XMLSchema-instance", "type"), QString("xsd:string"));

        const QDomElement product = userId.nextSiblingElement();
        QCOMPARE(product.localName(), QString("productInfo"));
        QVERIFY(product.namespaceURI().isEmpty());
        QStringList members;
        for (QDomElement member = product.firstChildElement(); !member.isNull(); member = member.nextSiblingElement())
            members << member.localName() + "=" + member.text() + ":" +
                           member.attributeNS("http://www.w3.org/2001/XMLSchema-instance", "type");
        // Members keep their insertion order; the float 2.6f must print as "2.6" and be typed
        // xsd:double.
        QCOMPARE(members, QStringList({"revision=2:xsd:int", "ORVO_Feedback_Enabled=false:xsd:boolean",
                                       "SYS_CPU_Speed=2.6:xsd:double"}));
    }

    void requestReachesTheServiceWithItsHeaders()
    {
        LocalHttpServer server;
        // The route is set before submitting, because the server answers every unrouted path with
        // 404.
        server.route(kPath, httpReply(200, soapEnvelope("<FindUpdateResponse xmlns=\"x\"/>")));
        QtSoapHttpTransport transport;
        submit(transport, server);

        QCOMPARE(server.requests().size(), 1);
        const LocalHttpServer::Request request = server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path(), QString(kPath));
        // Request::header lower-cases the name, so the mixed-case lookup matches. The value must
        // be exactly "text/xml;charset=utf-8", without a space.
        QCOMPARE(request.header("Content-Type"), QByteArray("text/xml;charset=utf-8"));
        // The action is sent wrapped in double quotes.
        QCOMPARE(request.header("SOAPAction"), QByteArray("\"") + kServiceNamespace + "/FindUpdate\"");
        QtSoapMessage received;
        // The body is parsed back with QtSoapMessage, the way a service reads it.
        QVERIFY(received.setContent(request.body));
        QCOMPARE(received.method().name().name(), QString("FindUpdate"));
        QCOMPARE(received.method()["product"].toString(), QString("CAFList100"));
        QCOMPARE(received.method()["platform"].toString(), QString("Win"));
    }

    // text is either the exact answer value or the expected start of the fault string.
    void replyOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fault");
        QTest::addColumn<QString>("text");

        QTest::newRow("answer") << 200
                                << soapEnvelope("<FindUpdateResponse xmlns=\"x\"><FindUpdateResult>NoError"
                                            "</FindUpdateResult><newVersion>10.0.0.2</newVersion>"
                                            "</FindUpdateResponse>")
                                << false << "NoError";
        // Envelopes that hold a fault count as faults with status 500 and with status 200 alike.
        QTest::newRow("fault with status 500") << 500 << soapFaultEnvelope("Server was unable to process request.")
                                               << true << "Server was unable to process request.";
        QTest::newRow("fault with status 200") << 200 << soapFaultEnvelope("Bad product") << true << "Bad product";
        // A non-envelope body with an error status becomes a transport fault named by the
        // QNetworkReply code; only the prefix is fixed, since Qt writes the text after it.
        QTest::newRow("status 500 without envelope")
            << 500 << QByteArray("<html>oops</html>") << true
            << QString("Network transport error (%1): ").arg(QNetworkReply::InternalServerError);
        QTest::newRow("status 404") << 404 << QByteArray("missing") << true
                                    << QString("Network transport error (%1): ")
                                           .arg(QNetworkReply::ContentNotFoundError);
        // Status 200 with no envelope is also a fault, reported with the UnknownContentError code
        // and the transport's own message.
        QTest::newRow("status 200 without envelope")
            << 200 << QByteArray("<notSoap/>") << true
            << QString("Network transport error (%1): the reply holds no SOAP envelope")
                   .arg(QNetworkReply::UnknownContentError);
    }

    void replyOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, fault);
        QFETCH(QString, text);
        LocalHttpServer server;
        server.route(kPath, httpReply(status, body));
        QtSoapHttpTransport transport;
        submit(transport, server);

        const QtSoapMessage& response = transport.getResponse();
        QCOMPARE(response.isFault(), fault);
        QVERIFY(!transport.wasCancelled());
        if (fault) {
            // Prefixes are compared, and the whole fault string is printed when the check fails.
            QVERIFY2(response.faultString().startsWith(text), qPrintable(response.faultString()));
        } else {
            QCOMPARE(response.method().name().name(), QString("FindUpdateResponse"));
            QCOMPARE(response.method()["FindUpdateResult"].toString(), text);
            // returnValue must give the same value as FindUpdateResult, the first member of the
            // response.
            QCOMPARE(response.returnValue().toString(), text);
            QCOMPARE(response.method()["newVersion"].toString(), QString("10.0.0.2"));
            // A member the response lacks gives an invalid value rather than an error.
            QVERIFY(!response.method()["downloadURL"].isValid());
        }
    }

    void refusedConnectionIsATransportFault()
    {
        // The port was just free and its listener is closed again, so nothing accepts there and
        // the connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress("127.0.0.1"), 0));
        const quint16 port = closed.serverPort();
        closed.close();

        QtSoapHttpTransport transport;
        transport.setHost("127.0.0.1", false, port);
        QSignalSpy ready(&transport, &QtSoapHttpTransport::responseReady);
        transport.submitRequest(findUpdateRequest(), kPath);
        QVERIFY(ready.wait(30000));
        QVERIFY(transport.getResponse().isFault());
        QVERIFY(transport.getResponse().faultString().startsWith(
            QString("Network transport error (%1): ").arg(QNetworkReply::ConnectionRefusedError)));
    }

    void stalledServiceEndsWithATimeOut()
    {
        LocalHttpServer server;
        server.route(kPath, LocalHttpServer::Reply::stalled());
        QtSoapHttpTransport transport;
        // A 300 ms timeout against a stalled route forces the time-out path without slowing the
        // run.
        submit(transport, server, 300);
        // The request did reach the server, so the time-out struck while the client waited for the
        // answer, not while it connected.
        QCOMPARE(server.requests().size(), 1);
        // A time-out must not count as a cancellation; the fault string below names TimeoutError
        // instead.
        QVERIFY(!transport.wasCancelled());
        QCOMPARE(transport.getResponse().faultString(),
                 QString("Network transport error (%1): the service did not answer in time")
                     .arg(QNetworkReply::TimeoutError));
    }

    void abortedRequestReportsAsCancelled()
    {
        LocalHttpServer server;
        server.route(kPath, LocalHttpServer::Reply::stalled());
        QtSoapHttpTransport transport;
        transport.setHost("127.0.0.1", false, server.port());
        QSignalSpy ready(&transport, &QtSoapHttpTransport::responseReady);
        transport.submitRequest(findUpdateRequest(), kPath);
        // Waiting until the server has recorded the request makes sure abort hits a request that
        // is in flight.
        QVERIFY(server.waitForRequests(1));
        transport.abort();
        // responseReady may already have been emitted inside abort; the count check covers that
        // case before waiting.
        QVERIFY(ready.count() == 1 || ready.wait(30000));
        QVERIFY(transport.wasCancelled());
        // The network reply is still reachable after abort and carries the cancellation code.
        QCOMPARE(transport.networkReply()->error(), QNetworkReply::OperationCanceledError);
        QVERIFY(transport.getResponse().isFault());
    }

    void onlyTheNewestRequestReports()
    {
        LocalHttpServer server;
        server.route("/slow", LocalHttpServer::Reply::stalled());
        server.route(kPath, httpReply(200, soapEnvelope("<R xmlns=\"x\"><FindUpdateResult>NoUpdateFound</FindUpdateResult></R>")));
        QtSoapHttpTransport transport;
        transport.setHost("127.0.0.1", false, server.port());
        QSignalSpy ready(&transport, &QtSoapHttpTransport::responseReady);
        // The first request goes to a stalled route, so it is still pending when the second one is
        // sent.
        transport.submitRequest(findUpdateRequest(), "/slow");
        QVERIFY(server.waitForRequests(1));
        transport.submitRequest(findUpdateRequest(), kPath);
        QVERIFY(ready.wait(30000));
        // Both requests must have reached the server, so the single report cannot come from the
        // first request never having been sent.
        QVERIFY(server.waitForRequests(2));
        // Gives any queued emission for the superseded request a chance to arrive, so a count of
        // one shows that it reported nothing.
        QCoreApplication::processEvents();
        QCOMPARE(ready.count(), 1);
        QCOMPARE(transport.getResponse().method()["FindUpdateResult"].toString(), QString("NoUpdateFound"));
    }

    // A setting holds a host with an optional numeric port; blank text, a path, user info and a
    // non-numeric port are all rejected.
    void endpointFromSettingText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("url");

        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("blank") << "  " << false << "";
        // A plain host gets https and no explicit port.
        QTest::newRow("host") << "updates.example" << true << "https://updates.example/a?b=c";
        QTest::newRow("host and port") << "updates.example:8443" << true << "https://updates.example:8443/a?b=c";
        // A loopback address gets plain http.
        QTest::newRow("loopback") << "127.0.0.1:8080" << true << "http://127.0.0.1:8080/a?b=c";
        QTest::newRow("with a path") << "updates.example/x" << false << "";
        QTest::newRow("with user") << "me@updates.example" << false << "";
        QTest::newRow("bad port") << "updates.example:port" << false << "";
    }

    void endpointFromSettingText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, url);
        const ServiceEndpoint endpoint = ServiceEndpoint::fromText(text);
        QCOMPARE(endpoint.isValid(), valid);
        if (valid)
            QCOMPARE(endpoint.url("/a?b=c").toString(), url);
    }

    // accepts requires the same scheme, the host in any case, the same port and no user info.
    void serviceAddressesMustLeadBackToTheHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");

        QTest::newRow("https to the host") << "updates.example" << "https://updates.example/list.db" << true;
        QTest::newRow("host in other case") << "updates.example" << "https://UPDATES.example/list.db" << true;
        // Plain http is accepted only for the loopback endpoint.
        QTest::newRow("plain http elsewhere") << "updates.example" << "http://updates.example/list.db" << false;
        QTest::newRow("other host") << "updates.example" << "https://evil.example/list.db" << false;
        QTest::newRow("file") << "updates.example" << "file:///etc/passwd" << false;
        // An explicit port that the setting did not name is rejected; the next row accepts it once
        // it is configured.
        QTest::newRow("other port") << "updates.example" << "https://updates.example:444/list.db" << false;
        QTest::newRow("configured port") << "updates.example:444" << "https://updates.example:444/l" << true;
        QTest::newRow("loopback http") << "127.0.0.1:8080" << "http://127.0.0.1:8080/list.db" << true;
        QTest::newRow("loopback other port") << "127.0.0.1:8080" << "http://127.0.0.1:8081/list.db" << false;
        QTest::newRow("with user") << "updates.example" << "https://u@updates.example/l" << false;
        // An endpoint read from empty text accepts no address.
        QTest::newRow("no host configured") << "" << "https://updates.example/list.db" << false;
    }

    void serviceAddressesMustLeadBackToTheHost()
    {
        QFETCH(QString, host);
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        QCOMPARE(ServiceEndpoint::fromText(host).accepts(QUrl(address)), accepted);
    }
};

// Runs under QCoreApplication, whose event loop the sockets, timers and spies need.
QTEST_GUILESS_MAIN(TestSoap)
#include "tst_soap.moc"
