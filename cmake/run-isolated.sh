#!/bin/sh
# Runs one test with a private HOME and XDG folders that are removed afterwards.
sandbox=$(mktemp -d "${TMPDIR:-/tmp}/lmrv-test.XXXXXX") || exit 1
trap 'rm -rf "$sandbox"' EXIT INT TERM
mkdir -p "$sandbox/home" "$sandbox/config" "$sandbox/data" "$sandbox/cache" \
         "$sandbox/etc-xdg" "$sandbox/runtime" "$sandbox/tmp"
chmod 700 "$sandbox/runtime"
export HOME="$sandbox/home"
export XDG_CONFIG_HOME="$sandbox/config"
export XDG_DATA_HOME="$sandbox/data"
export XDG_CACHE_HOME="$sandbox/cache"
export XDG_CONFIG_DIRS="$sandbox/etc-xdg"
export XDG_RUNTIME_DIR="$sandbox/runtime"
export TMPDIR="$sandbox/tmp"
export QT_QPA_PLATFORM=offscreen
export LMRV_TEST_SANDBOX="$sandbox"
"$@"
