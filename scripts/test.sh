#!/bin/sh
# Installs what is missing, builds everything with the address and
# undefined-behaviour sanitizers and runs the whole test suite.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" test
cd "$root"
cmake --preset debug-asan >/dev/null
cmake --build --preset debug-asan
ctest --preset debug-asan -j "$(nproc)"
