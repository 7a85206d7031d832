#pragma once

#include <QByteArray>
#include <QString>

// One opening of a file, as the desktop's list of recent files notes it.
struct DesktopVisit
{
    // The file's URI, percent-encoded.
    QByteArray fileUri;
    // The file's path, of which its type is told.
    QString path;
    // UTC, in ISO 8601 with milliseconds.
    QString time;
    QString application;
    // The application's command, as the list gives it.
    QString exec;
};

// Notes the visit in the desktop's list at `listPath`: the file's entry,
// made or brought up to date, names the application and the file's type. The
// list is read as a stream and written, in the encoding it declares, to a
// file beside it that then takes its place; a list that another program
// replaced meanwhile is read again. A missing list is made; one that cannot
// be read as such is left alone, and that is logged.
void noteVisitInDesktopList(const QString& listPath, const DesktopVisit& visit);
