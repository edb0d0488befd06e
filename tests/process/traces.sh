# Shared by the process tests that bound the TRACE lines a run writes at the default log level, where the
# operations run per hex, per record or per action stay silent.
#   qx_traces_within LOGS LIMIT NAME   fails (returns 1) when the logs in the folder LOGS hold more than
#                                      LIMIT TRACE lines, and then names the operations that wrote the most
qx_traces_within() {
  local logs=$1 limit=$2 name=$3 traces
  traces=$(cat "$logs"/*.log 2>/dev/null | grep -c " \[TRACE ID " || true)
  echo "$name: $traces TRACE lines in the logs, at most $limit allowed"
  [ "$traces" -le "$limit" ] && return 0
  grep -h " \[TRACE ID " "$logs"/*.log | sed -n 's/.*entering \(.*\)()$/\1/p' | sort | uniq -c | sort -rn | head -n 25
  return 1
}
