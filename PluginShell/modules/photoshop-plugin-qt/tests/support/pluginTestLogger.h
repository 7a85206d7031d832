#pragma once

#include "recordingLogger.h"

#include <QStringList>

// The one logger of the test process: the library's code and the shared
// library keep writing to it after each test, so it lives as long as the process.
RecordingLogger& pluginTestLogger();

// The messages logged since the last call, without the trace scopes' lines.
inline QStringList takePluginTestMessages()
{
    QStringList messages;
    for (const QString& line : pluginTestLogger().takeLines()) {
        if (!line.startsWith("D enter ") && !line.startsWith("D leave "))
            messages.append(line);
    }
    return messages;
}
