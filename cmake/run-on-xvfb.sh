#!/bin/sh
# Runs one test on a virtual X server of its own, with Qt's X11 platform: for
# the tests of what the program reads from the X11 desktop and gives it.
#   run-on-xvfb.sh <command...>
# The server picks a free display itself and stays up for the whole command,
# also when its last client leaves. Without a server the test is skipped
# (exit code 77).
# With LMRV_XVFB_SCREENS=<n> the server's one desktop is made of n screens
# (Xinerama), which Xvfb lays all at the origin; Qt lists them as its
# screens only on a server without RandR, so it has none then.
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed: this test of the X11 desktop is skipped."
  exit 77
fi
folder=$(mktemp -d "${TMPDIR:-/tmp}/xvfb.XXXXXX") || exit 1
mkfifo "$folder/display"
screens="-screen 0 1280x1024x24"
if [ -n "$LMRV_XVFB_SCREENS" ]; then
  screens="+xinerama -extension RANDR"
  number=0
  while [ "$number" -lt "$LMRV_XVFB_SCREENS" ]; do
    screens="$screens -screen $number 1280x1024x24"
    number=$((number + 1))
  done
fi
# $screens is split into its options on purpose.
Xvfb -displayfd 3 -nolisten tcp -noreset $screens 3>"$folder/display" 2>"$folder/server.log" &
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
