# Shared by the process tests that hold a run to logs without ERROR lines. The logger writes the kind of
# a line in brackets after its time, "[ERROR ID n]", and so does every program of the project.
#   qx_log_errors LOGS   prints the ERROR lines of the logs in the folder LOGS that no reason below
#                        explains, and fails (returns 1) when there is one
#
# An ERROR line a sound run writes is explained here, each by the part of its text that tells it and the
# reason it is no fault of the run; any other ERROR line fails the run.
qx_explained_errors=()

qx_log_errors() {
  local logs=$1 found explained
  found=$(cat "$logs"/*.log 2>/dev/null | grep -E ": \[ERROR ID -?[0-9]+\] ")
  for explained in "${qx_explained_errors[@]}"; do
    found=$(printf '%s\n' "$found" | grep -v -F -e "$explained")
  done
  found=$(printf '%s\n' "$found" | grep .)
  [ -z "$found" ] && return 0
  printf '%s\n' "$found"
  return 1
}
