#!/usr/bin/env bash
# The process tests' check of ERROR lines, fed fixture logs: clean logs pass, a log with an ERROR line as
# the logger writes it fails, and passes once a reason beside the check explains that line.
#   log_errors_test.sh ROOT
set -uo pipefail
root=$1
source "$root/tests/process/log_errors.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for fixture in clean with_error; do
  mkdir -p "$scratch/$fixture"
  cp "$root/tests/data/logs/$fixture.txt" "$scratch/$fixture/engine.log"
done

qx_log_errors "$scratch/clean" || { echo "clean logs failed the check"; status=1; }
if qx_log_errors "$scratch/with_error" >/dev/null; then
  echo "a log with an ERROR line passed the check"
  status=1
fi
qx_explained_errors+=("file data error, at or before line")
qx_log_errors "$scratch/with_error" || { echo "an explained ERROR line failed the check"; status=1; }
exit $status
