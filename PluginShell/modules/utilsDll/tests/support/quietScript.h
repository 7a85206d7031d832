#pragma once

#include <QFile>
#include <QString>

// A test script that runs nothing. Its presence alone puts the program into
// scripting mode, where message boxes are recorded instead of waiting for a
// user and questions take the answers the test queued.
inline bool writeQuietScript(const QString& path)
{
    QFile script(path);
    return script.open(QIODevice::WriteOnly) && script.write("// every answer is queued by the test itself\n") > 0;
}
