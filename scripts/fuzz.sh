#!/bin/sh
# Builds the fuzz targets with clang and libFuzzer (installing clang when it is missing) and runs
# each one for a while on its corpus:
#   fuzz.sh [seconds per target (default 300)] [target...]
# Inputs the fuzzer finds go to build/fuzz/corpus/<target>, inputs that made a target fail to
# build/fuzz/findings/<target>. Once the fault is mended, a failing input belongs in
# fuzz/corpus/<target>, where every test run replays it.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-300}
[ $# -gt 0 ] && shift
targets=${*:-"pictureFile luaText calibrationModule listDatabase stateBlob engineStateBlob exchangeMap"}

if ! command -v clang++ >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends clang
fi

cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
work="$root/build/fuzz"
for target in $targets; do
  mkdir -p "$work/corpus/$target" "$work/findings/$target"
  echo "== $target"
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/cmake/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
    "$root/cmake/run-isolated.sh" "$work/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/findings/$target/" "$work/corpus/$target" "$root/fuzz/corpus/$target" \
    || echo "!! $target stopped on a finding: see $work/findings/$target"
done
