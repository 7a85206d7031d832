#!/bin/sh
# Runs the test functions of a QtTest program that are not named after it:
#   run-qt-test-rest.sh <program> <function>...
# The named functions run as CTest entries of their own; this entry runs every other one,
# so that a function added to the program later is never left out.
program=$1
shift
all=$("$program" -functions) || exit 1
rest=""
for function in $(printf '%s\n' "$all" | sed 's/()$//'); do
  named=no
  for listed in "$@"; do
    [ "$function" = "$listed" ] && named=yes
  done
  [ $named = no ] && rest="$rest $function"
done
[ -z "$rest" ] && exit 0
exec "$program" $rest
