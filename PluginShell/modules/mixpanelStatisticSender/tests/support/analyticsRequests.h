#pragma once

// The usage events that reached a local analytics service, decoded the way
// the service decodes them.

#include "localHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrl>

// The event of a track request, decoded the way a web service decodes a
// query: '+' is a blank, then percent escapes, then Base64.
inline QByteArray eventJson(const LocalHttpServer::Request& request)
{
    const QByteArray query = QUrl(QString::fromUtf8(request.target)).query(QUrl::FullyEncoded).toLatin1();
    for (const QByteArray& item : query.split('&')) {
        if (item.startsWith("data=")) {
            QByteArray value = item.mid(5);
            value.replace('+', ' ');
            return QByteArray::fromBase64(QByteArray::fromPercentEncoding(value),
                                          QByteArray::AbortOnBase64DecodingErrors);
        }
    }
    return QByteArray();
}

inline QJsonObject eventObject(const LocalHttpServer::Request& request)
{
    return QJsonDocument::fromJson(eventJson(request)).object();
}

// The names of the events, sorted.
inline QStringList eventNames(const QList<LocalHttpServer::Request>& requests)
{
    QStringList names;
    for (const LocalHttpServer::Request& request : requests)
        names << eventObject(request).value("event").toString();
    names.sort();
    return names;
}
