#!/usr/bin/env bash
# Runs a program with -V where no display can be opened: it prints one line holding the version and
# "RELEASE" and ends with 0.
#   print_version.sh PROGRAM VERSION
set -uo pipefail
program=$1 version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" -V)
code=$?
echo "$output"
echo "exit code $code"
[ "$code" -eq 0 ] && [ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] && [[ "$output" == *" $version "*"RELEASE" ]]
