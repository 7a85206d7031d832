#!/bin/bash
# Runs one test on an X server of its own (Xvfb, 1600 x 1000 pixels at 24 bits)
# with Qt's xcb platform: for what the program does on a real X11 desktop.
# Ends with 77, which CTest counts as skipped, when no X server can be started.
#
#   run-under-xvfb.sh <command...>
set -u
skip() {
  echo "SKIP: no X server can be started here: $1"
  exit 77
}
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
command -v xauth >/dev/null || skip "xauth is not installed"

folder=$(mktemp -d "${TMPDIR:-/tmp}/xvfb.XXXXXX") || exit 1
server=
cleanUp() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$folder"
}
trap cleanUp EXIT INT TERM

# Only clients that know the cookie may connect. The server takes every cookie
# of its file whatever display the entry names; the clients' entry for the
# display the server picks is added once it has picked one.
export XAUTHORITY="$folder/authority"
: > "$XAUTHORITY"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
xauth -q -f "$XAUTHORITY" add "localhost/unix:65535" MIT-MAGIC-COOKIE-1 "$cookie" || skip "xauth failed"

# The server picks a free display itself and writes its number once it takes
# connections, so that tests running side by side never race for a number.
mkfifo "$folder/ready" || exit 1
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -auth "$XAUTHORITY" 3>"$folder/ready" \
  >"$folder/server.log" 2>&1 &
server=$!
read -r display < "$folder/ready"
if [ -z "$display" ]; then
  cat "$folder/server.log"
  skip "Xvfb did not start"
fi
xauth -q -f "$XAUTHORITY" add ":$display" MIT-MAGIC-COOKIE-1 "$cookie" || skip "xauth failed"

export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
"$@"
