#!/bin/sh
# Packs the installer container from an installed tree (`cmake --install`).
# Usage: makeContainer.sh <setup script> <32-bit setup> <installed tree> <bootstrap> <output> [reseller id]
# The 64-bit setup is the setup script with the tree appended as a tar archive.
set -eu
setupScript=$1
setup32=$2
tree=$3
bootstrap=$4
output=$5
reseller=${6:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$setupScript" "$work/setup64"
tar -C "$tree" -cf - . >> "$work/setup64"
"$bootstrap" "-i32$setup32" "-i64$work/setup64" "-o$output" "-r$reseller" -c
