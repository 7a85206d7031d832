#!/bin/sh
# Installs what is missing, builds everything with the address and
# undefined-behaviour sanitizers and runs the whole test suite. Any compiler
# warning fails that same build, so the check costs no second build.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" test
cd "$root"
cmake --preset debug-asan -DLMRV_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build --preset debug-asan
ctest --preset debug-asan -j "$(nproc)"
