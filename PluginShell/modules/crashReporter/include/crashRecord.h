#pragma once

// Crashes still to be counted. A crash handler cannot use the settings store,
// so it appends one line per crash to a record file beside the store; the
// crash-report program, or else the next start of the program, turns each line
// into the crash flag and the crash counter and removes the file.

#include <QByteArray>
#include <QString>

namespace ORVO_lmrv2 {

QString pendingCrashRecordPath();

// The line a crash appends: the launch mode whose counter grows and the
// crash-flag key to mark "crashed" (may be empty: then only the counter grows).
QByteArray pendingCrashRecordLine(const QString& modeName, const QString& crashFlagKey);

// Records every pending crash and removes the record; returns how many there
// were. Two processes that do it at once record each crash once: the second
// waits for the first and then finds the record gone.
int recordPendingCrashes();

} // namespace ORVO_lmrv2
