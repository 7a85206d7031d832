#!/bin/sh
# Runs a program that holds a data race and passes only when the thread sanitizer stopped it
# with its report of that race, naming the function given:
#   expect-race-report.sh <program> <function>
program=$1
function=$2
report=$("$program" 2>&1)
code=$?
printf '%s\n' "$report"
if [ $code -ne 66 ]; then
  echo "expected the thread sanitizer's exit code 66, the program ended with $code"
  exit 1
fi
if ! printf '%s\n' "$report" | grep -q "WARNING: ThreadSanitizer: data race"; then
  echo "expected a report of a data race"
  exit 1
fi
if ! printf '%s\n' "$report" | grep -q "#[0-9]* $function "; then
  echo "expected the report to name $function"
  exit 1
fi
