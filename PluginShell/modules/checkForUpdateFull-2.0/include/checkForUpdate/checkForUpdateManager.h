#pragma once

#include "soap/serviceEndpoint.h"
#include "soap/soapHttpTransport.h"

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

class QWidget;

// What one update check learnt.
struct SCheckForUpdateData
{
    bool withNotes = true;        // the reply carried "FindUpdateWithNotesResult"
    QString releaseNotes;         // decoded; empty when none
    QString newVersion;
    QString downloadUrl;
    QString errorText;            // the fault text; empty without fault
    QString resultCode;           // "NoError", "NoUpdateFound" or another
};
Q_DECLARE_METATYPE(SCheckForUpdateData)

// Asks the update service whether a newer version of the program exists and
// offers a found update to the user. The service decides; the program only
// sends its product, platform, version and interface language. An automatic
// check runs at most once a day and shows only a found update; a check the
// user asked for always runs and always shows its outcome.
class CCheckForUpdateManager : public QObject
{
    Q_OBJECT

public:
    // `parent` owns the manager and is the parent of its boxes and dialog.
    explicit CCheckForUpdateManager(QWidget* parent);
    ~CCheckForUpdateManager() override;

    static bool isAutoCheckEnabled();
    static void setAutoCheckEnabled(bool enabled);

public slots:
    void onCheckForUpdate();
    void onForceCheckForUpdate();
    // Aborts the pending request; a cancelled check has no outcome.
    void onCancelCheckForUpdate();
    void responseSuccess();
    void onCheckForUpdateRequestCompleted(const SCheckForUpdateData& data);

signals:
    void checkForUpdateRequestCompleted(const SCheckForUpdateData& data);
    void checkForUpdateStopAnimation();
    void checkForUpdateResponse(const QVariantMap& response);

private:
    void startCheck(bool forced);
    void sendRequest();
    // Reads the members of a reply that is no fault into the record.
    void readResult(SCheckForUpdateData& data);
    void presentResult(const SCheckForUpdateData& data);

    QtSoapHttpTransport m_transport;
    bool m_showResult = false;
    QPointer<QWidget> m_parentWidget;
    // The service of the pending request, which its download address must lead back to.
    ServiceEndpoint m_endpoint;
};
