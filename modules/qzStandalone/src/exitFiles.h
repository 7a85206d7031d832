#pragma once

#include <QString>

// Files through which a host learns how the program ended. Each is written to
// a temporary file and renamed, so a reader never sees a half-written file.

// The exit code in decimal, no line end.
bool writeExitCodeFile(const QString& path, int exitCode);

// The XML declaration followed by "<root><exitCode>N</exitCode></root>", one line.
bool writeResultXmlFile(const QString& path, int exitCode);

// Removes a file left by an earlier run, so it cannot be read as this run's result.
void removeStaleResultFile(const QString& path);
