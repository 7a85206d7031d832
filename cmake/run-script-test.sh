#!/bin/bash
# One user session: the real program driven by a test script, inside the
# test's sandbox (see run-isolated.sh).
#
#   run-script-test.sh <program> <script.js> <prelude.js> <expected exit code>
#                      [--limit <seconds>] [--setup <command> ...]... [--expect-file <name> <content>]...
#                      [--expect-log <text>]... [--absent-log <text>]...
#                      [--known-log <text>]... [--check <command>]...
#                      -- [program arguments]
#
# The session folder holds the script, its report, the program's standard
# error (stderr.txt) and whatever the session writes; "@DIR@" in a program
# argument, a setup or a check command stands for it. A program argument may state a byte as an octal escape (\351), as
# printf's %b reads it: file names that are no UTF-8 cannot come as text.
# The script runs after the prelude, which defines testDir, binDir and the
# shared helpers. The session passes when the program ends with the expected
# code, the report ends with "PASS" (or, for an expected code 1, with "FAIL"),
# every expected file holds exactly the given text, the program's log holds
# every expected text and no line with an absent one (lines that hold a known
# text aside), and every check command, run after the program has ended, ends
# with code 0. The program is stopped after the limit (300 s unless given).
set -u
program=$1 script=$2 prelude=$3 expected=$4
shift 4

dir="${LMRV_TEST_SANDBOX:-$(mktemp -d)}/session"
mkdir -p "$dir"
name=$(basename "$script" .js)
setups=()
expectNames=()
expectContents=()
expectLog=()
absentLog=()
knownLog=()
checks=()
limit=300
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  case "$1" in
    --limit) limit=$2; shift 2 ;;
    --setup) setups+=("${2//@DIR@/$dir}"); shift 2 ;;
    --expect-file) expectNames+=("$2"); expectContents+=("$3"); shift 3 ;;
    --expect-log) expectLog+=("$2"); shift 2 ;;
    --absent-log) absentLog+=("$2"); shift 2 ;;
    --known-log) knownLog+=("$2"); shift 2 ;;
    --check) checks+=("${2//@DIR@/$dir}"); shift 2 ;;
    *) echo "unknown driver option $1"; exit 2 ;;
  esac
done
[ "${1:-}" = "--" ] && shift
arguments=()
for argument in "$@"; do arguments+=("$(printf '%b' "${argument//@DIR@/$dir}")"); done

{
  printf 'var testDir = "%s";\nvar binDir = "%s";\n' "$dir" "$(dirname "$program")"
  cat "$prelude" "$script"
} > "$dir/$name.js"

for setup in "${setups[@]}"; do
  if ! sh -c "$setup"; then echo "setup failed: $setup"; exit 2; fi
done

timeout "$limit" "$program" --script "$dir/$name.js" "${arguments[@]}" 2> "$dir/stderr.txt"
status=$?
cat "$dir/stderr.txt" >&2
report="$dir/${name}Report.txt"
echo "---- report (exit code $status) ----"
tr -d '\r' < "$report" 2>/dev/null || echo "(no report)"
echo "----"

failed=0
if [ "$status" -ne "$expected" ]; then
  echo "exit code $status, expected $expected"
  failed=1
fi
verdict=PASS
[ "$expected" -eq 1 ] && verdict=FAIL
last=$(tr -d '\r' < "$report" 2>/dev/null | sed '/^$/d' | tail -n 1)
if [ "$last" != "$verdict" ]; then
  echo "the report ends with \"$last\", expected \"$verdict\""
  failed=1
fi
for i in "${!expectNames[@]}"; do
  actual=$(cat "$dir/${expectNames[$i]}" 2>/dev/null || echo "<missing>")
  if [ "$actual" != "${expectContents[$i]}" ]; then
    echo "${expectNames[$i]} holds \"$actual\", expected \"${expectContents[$i]}\""
    failed=1
  fi
done
log=$(find "$HOME" -name OrvoLogger.log 2>/dev/null | head -n 1)
for line in "${expectLog[@]}"; do
  if ! grep -qF -- "$line" "$log" 2>/dev/null; then
    echo "the log lacks \"$line\""
    failed=1
  fi
done
known=()
for line in "${knownLog[@]}"; do known+=(-e "$line"); done
for line in "${absentLog[@]}"; do
  if [ ! -f "$log" ]; then
    echo "no log to look for \"$line\" in"
    failed=1
    continue
  fi
  found=$(grep -F -- "$line" "$log" | { [ ${#known[@]} -gt 0 ] && grep -vF "${known[@]}" || cat; })
  if [ -n "$found" ]; then
    echo "the log holds \"$line\":"
    echo "$found" | head -n 5
    failed=1
  fi
done
for check in "${checks[@]}"; do
  echo "---- check: $check ----"
  if ! sh -c "$check"; then
    echo "the check failed: $check"
    failed=1
  fi
done
exit $failed
