#pragma once

#include "soap/serviceEndpoint.h"
#include "soap/soapMessage.h"

#include <QString>

class QtSoapHttpTransport;

namespace ORVO_lmrv2 {

// Where the online services are and how long they may take. Each value comes
// from the user settings (group "OnlineServices") when it is set there, and
// otherwise from the defaults bundled with the program, whose hosts are
// empty: with no host configured nothing is sent.

// Update check and calibration-list update: "OnlineServices/UpdateHost".
ServiceEndpoint updateServiceEndpoint();
// Usage analytics: "OnlineServices/AnalyticsHost".
ServiceEndpoint analyticsServiceEndpoint();
// "OnlineServices/AnalyticsToken".
QString analyticsProjectToken();
// "OnlineServices/RequestTimeoutMs"; at least one millisecond.
int onlineRequestTimeoutMs();

// Whether a download address that the service at `service` handed out (a
// calibration list, a program update) may be used: on the service's own
// host, or on one of the hosts named in "OnlineServices/DownloadHosts" (a
// comma-separated list of "host" or "host:port"; none by default). Either
// way by the rules of ServiceEndpoint::accepts: https, plain http only to
// 127.0.0.1.
bool isAcceptedDownloadAddress(const ServiceEndpoint& service, const QUrl& address);

// Points the transport at the endpoint, sending the action as "SOAPAction",
// with the configured time-out.
void prepareServiceTransport(QtSoapHttpTransport& transport, const ServiceEndpoint& endpoint, const QString& action);
// Prepares the transport for the method of the update service at the endpoint
// and returns the method's request, its arguments still to add. The methods'
// namespace is "http://<host>[:<port>]/CheckForUpdates", whatever scheme the
// requests travel by.
QtSoapMessage updateServiceRequest(QtSoapHttpTransport& transport, const ServiceEndpoint& endpoint,
                                   const QString& method);
// The path of the update service's methods.
extern const char kUpdateServicePath[];
// The platform the update service is told of: the only value it knows.
extern const char kUpdateServicePlatform[];

} // namespace ORVO_lmrv2
