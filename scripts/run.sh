#!/bin/sh
# Installs what is missing, builds the program in Release (with what it runs
# with, no tests) and starts it, on the given picture if there is one.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" build
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release --target lmrv2-program
program="$root/build/release/bin/lmrv2"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display is set: running under xvfb-run (a virtual screen)."
  exec xvfb-run -a "$program" "$@"
fi
exec "$program" "$@"
