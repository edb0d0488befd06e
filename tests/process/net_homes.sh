# Shared by the scripts that play a network game between home folders on this machine over 127.0.0.1.
# Each home has a profile of its own; the games run in the background and every one of them ends with the
# script. Set root, build and program before sourcing; KEEP_HOME=1 keeps the scratch folder.
#   prepare NAME PORT SECRET   a home with the session's port and password; the profile also takes the
#                              lines of $net_settings
#   start NAME ARGUMENTS...    the game in that home; the pid of its time limit in $started, of the game
#                              itself in $game
#   port_of NAME               the port a host logged that it listens on
#   wait_for NAME TEXT         whether a log of the home holds the text within $net_patience seconds
#   settled PID [SLICE]         waits until a game resumed from a stop has run and gone back to waiting,
#                               or has run for SLICE milliseconds
#   finish NAME PID EXPECTED   waits for the end, checks the code and keeps the digests in $scratch/NAME.digests
#   no_migration_after_the_end NAME  fails when a caller looked for a new host
#   traces_within NAME LIMIT   fails when the home's logs hold more than LIMIT TRACE lines
source "$root/scripts/home.sh"
source "$root/tests/process/traces.sh"
source "$root/tests/process/log_errors.sh"

scratch=$(mktemp -d)
pids=()
games=()
net_settings=""
# How long a wait for a game's progress may last: minutes, for a loaded machine runs the games slowly. A
# wait ends as soon as what it waits for is there; only a stuck test waits this long.
net_patience=${NET_PATIENCE:-300}
# A game stopped by a test goes on first, so that it can end.
net_cleanup() {
  for pid in "${games[@]}"; do
    kill -CONT "$pid" 2>/dev/null
  done
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null
  done
  for pid in "${games[@]}"; do
    kill -KILL "$pid" 2>/dev/null
  done
  [ -n "${KEEP_HOME:-}" ] || rm -rf "$scratch"
}
trap net_cleanup EXIT

status=0
fail() {
  echo "$*"
  status=1
}

# A home with its folders for the user's files, and a profile holding the session's port and password;
# the host listens on 127.0.0.1 only, and so does every caller.
prepare() {
  local name=$1 port=$2 secret=$3 home="$scratch/$1" user="$scratch/$1-user"
  qx_assemble_home "$root" "$build" "$home" link
  ln -sf "$program" "$home/morvane"
  mkdir -p "$user/config/Quillon LLC" "$user/data" "$user/cache" "$user/tmp" "$user/runtime"
  chmod 700 "$user/runtime"
  printf '[Options]\nnetport=%s\nnetpassword=%s\nnetlisten=127.0.0.1\n%s' "$port" "$secret" "$net_settings" \
    >"$user/config/Quillon LLC/morvane.ini"
}

# Starts the game in a home in the background, under a time limit.
start() {
  local name=$1 home="$scratch/$1" user="$scratch/$1-user"
  shift
  (
    export HOME="$user" XDG_CONFIG_HOME="$user/config" XDG_DATA_HOME="$user/data" XDG_CACHE_HOME="$user/cache"
    export TMPDIR="$user/tmp" XDG_RUNTIME_DIR="$user/runtime" QT_QPA_PLATFORM=offscreen
    cd "$home" && exec timeout "${NET_GAME_LIMIT:-900}" ./morvane "$@"
  ) >"$scratch/$name.out" 2>&1 &
  started=$!
  pids+=("$started")
  # The game is the time limit's child.
  game=""
  local until=$((SECONDS + net_patience))
  while [ -z "$game" ] && [ "$SECONDS" -lt "$until" ] && kill -0 "$started" 2>/dev/null; do
    game=$(pgrep -P "$started" | head -n 1)
    [ -n "$game" ] || sleep 0.1
  done
  [ -z "$game" ] || games+=("$game")
}

wait_for() {
  local name=$1 text=$2 until=$((SECONDS + net_patience))
  while [ "$SECONDS" -lt "$until" ]; do
    grep -qhF -- "$text" "$scratch/$name"/Logs/*.log 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# The time the main thread of a process has run, in nanoseconds, and its state letter; empty once the
# process is gone.
run_time_of() {
  cut -d ' ' -f 1 "/proc/$1/schedstat" 2>/dev/null
}
state_of() {
  sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d ' ' -f 1
}

# A game woken from a stop has things to answer (pings among them) before its peers' silence limit: it
# has settled once its main thread has run since the wake and sleeps without running on, or once it has
# run for the slice of milliseconds given (a game busy on its own battle). False when the process is gone.
settled() {
  local pid=$1 slice=${2:-} woke last now until=$((SECONDS + net_patience))
  woke=$(run_time_of "$pid") || return 1
  last=$woke
  while [ "$SECONDS" -lt "$until" ]; do
    sleep 0.1
    now=$(run_time_of "$pid")
    [ -n "$now" ] || return 1
    [ "$now" != "$woke" ] && [ "$now" = "$last" ] && [ "$(state_of "$pid")" = S ] && return 0
    [ -z "$slice" ] || [ $((now - woke)) -lt $((slice * 1000000)) ] || return 0
    last=$now
  done
}

# The port a host logged that it listens on; empty when it logged none in time.
port_of() {
  local log="$scratch/$1/Logs/engine.log" port="" until=$((SECONDS + net_patience))
  while [ -z "$port" ] && [ "$SECONDS" -lt "$until" ]; do
    port=$(grep -ho "network host listening on port [0-9]*" "$log" 2>/dev/null | head -n 1 | sed 's/.* //')
    [ -n "$port" ] || sleep 0.1
  done
  echo "$port"
}

# The digest lines "T<turn> P<phase> <digest>" a home has logged so far.
digests_of() {
  grep -h "state digest" "$scratch/$1"/Logs/engine.log 2>/dev/null | sed 's/.*state digest //'
}

# A caller's logs: the battle's end, told by the host, started no search for a new host.
no_migration_after_the_end() {
  if grep -h -e "the lowest survivor takes over" -e "hosts the network session now" "$scratch/$1"/Logs/*.log; then
    fail "home $1 looked for a new host after the battle's end"
  fi
}

traces_within() {
  qx_traces_within "$scratch/$1/Logs" "$2" "home $1" || fail "home $1 wrote more than $2 TRACE lines"
}

# The code a run ended with, and its logs checked.
finish() {
  local name=$1 pid=$2 expected=$3 home="$scratch/$1"
  wait "$pid"
  local code=$?
  echo "home $name ended with $code"
  [ "$code" -eq "$expected" ] || fail "home $name: exit code $code, expected $expected"
  if [ "$expected" -eq 0 ] && ! qx_log_errors "$home/Logs"; then
    fail "home $name: ERROR lines in the logs"
  fi
  digests_of "$name" >"$scratch/$name.digests"
  if [ "$status" -ne 0 ]; then
    cat "$scratch/$name.out"
    tail -n 30 "$home"/Logs/*.log 2>/dev/null
  fi
}
