#pragma once

#include "soap/serviceEndpoint.h"

#include <QString>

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

// "http://<host>/CheckForUpdates": the namespace of the update service's
// methods, whatever scheme the requests travel by.
QString updateServiceNamespace(const ServiceEndpoint& endpoint);
// The path of the update service's methods.
extern const char kUpdateServicePath[];

} // namespace ORVO_lmrv2
