#!/bin/sh
# Runs one test on a virtual X server of its own, with Qt's X11 platform: for
# the tests of what the program reads from the X11 desktop and gives it.
#   run-on-xvfb.sh <command...>
# The server picks a free display itself and stays up for the whole command,
# also when its last client leaves. Without a server the test is skipped
# (exit code 77).
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed: this test of the X11 desktop is skipped."
  exit 77
fi
folder=$(mktemp -d "${TMPDIR:-/tmp}/xvfb.XXXXXX") || exit 1
mkfifo "$folder/display"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$folder/display" 2>"$folder/server.log" &
server=$!
# The server writes its display number when it accepts clients, or ends.
read -r display <"$folder/display"
if [ -z "$display" ]; then
  echo "No X server could be started: this test of the X11 desktop is skipped."
  cat "$folder/server.log"
  rm -rf "$folder"
  exit 77
fi
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
status=$?
kill "$server"
wait "$server"
rm -rf "$folder"
exit $status
