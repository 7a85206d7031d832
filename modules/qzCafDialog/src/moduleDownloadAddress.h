#pragma once

#include <QString>
#include <QUrl>

// Where a module file comes from: "<module server>/Modules/<id>.caf". Empty
// while no module server is configured, and for an id that is no module id.
QUrl moduleDownloadUrl(const QString& cid);
// Where the downloaded module file goes; empty for an id that is no module id.
QString moduleFilePath(const QString& cid);
