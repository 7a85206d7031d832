#!/bin/sh
# Installs the Debian packages that are missing. Usage: install-deps.sh build|test|bench
set -eu
here=$(cd "$(dirname "$0")" && pwd)
lists="$here/packages-build.txt"
[ "${1:-build}" = test ] && lists="$lists $here/packages-test.txt"
[ "${1:-build}" = bench ] && lists="$lists $here/packages-bench.txt"

missing=""
for package in $(cat $lists | sed 's/#.*//'); do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends $missing
