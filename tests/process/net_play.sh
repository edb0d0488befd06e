#!/usr/bin/env bash
# Plays a network game unattended between two home folders over 127.0.0.1, each with a profile of its
# own: A hosts the scenario on a free port and logs it, B calls A there; the A/I plays each machine's
# side. Both must end with 0 at the battle's end, leave no ERROR line in their logs, and log the same
# state digests phase by phase. Or a caller with a wrong password: the host logs the refusal, the
# caller ends with 6 (no session could be joined), and neither log holds a password.
#   net_play.sh ROOT BUILD PROGRAM CASE
# CASE is "game" or "stranger". KEEP_HOME=1 keeps the scratch folder.
set -uo pipefail
root=$1 build=$2 program=$3 case=$4

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null
  done
  [ -n "${KEEP_HOME:-}" ] || rm -rf "$scratch"
}
trap cleanup EXIT
source "$root/scripts/home.sh"

status=0
fail() {
  echo "$*"
  status=1
}

# A home with its folders for the user's files, and a profile holding the session's port and password;
# the host listens on 127.0.0.1 only.
prepare() {
  local name=$1 port=$2 secret=$3 home="$scratch/$1" user="$scratch/$1-user"
  qx_assemble_home "$root" "$build" "$home"
  ln -sf "$program" "$home/morvane"
  mkdir -p "$user/config/Quillon LLC" "$user/data" "$user/cache" "$user/tmp" "$user/runtime"
  chmod 700 "$user/runtime"
  printf '[Options]\nnetport=%s\nnetpassword=%s\nnetlisten=127.0.0.1\n' "$port" "$secret" \
    >"$user/config/Quillon LLC/morvane.ini"
}

# Starts the game in a home in the background; its pid is left in $started.
start() {
  local name=$1 home="$scratch/$1" user="$scratch/$1-user"
  shift
  (
    export HOME="$user" XDG_CONFIG_HOME="$user/config" XDG_DATA_HOME="$user/data" XDG_CACHE_HOME="$user/cache"
    export TMPDIR="$user/tmp" XDG_RUNTIME_DIR="$user/runtime" QT_QPA_PLATFORM=offscreen
    cd "$home" && exec timeout 900 ./morvane "$@"
  ) >"$scratch/$name.out" 2>&1 &
  started=$!
  pids+=("$started")
}

# The port a host logged that it listens on; empty when it logged none within a minute.
port_of() {
  local log="$scratch/$1/Logs/engine.log" port="" tries=0
  while [ -z "$port" ] && [ "$tries" -lt 600 ]; do
    port=$(grep -ho "network host listening on port [0-9]*" "$log" 2>/dev/null | head -n 1 | sed 's/.* //')
    [ -n "$port" ] || sleep 0.1
    tries=$((tries + 1))
  done
  echo "$port"
}

# The code a run ended with, and its logs checked.
finish() {
  local name=$1 pid=$2 expected=$3 home="$scratch/$1"
  wait "$pid"
  local code=$?
  echo "home $name ended with $code"
  [ "$code" -eq "$expected" ] || fail "home $name: exit code $code, expected $expected"
  if [ "$expected" -eq 0 ] && grep -h " ERROR " "$home"/Logs/*.log 2>/dev/null; then
    fail "home $name: ERROR lines in the logs"
  fi
  grep -h "state digest" "$home"/Logs/engine.log 2>/dev/null | sed 's/.*state digest //' >"$scratch/$name.digests"
  if [ "$status" -ne 0 ]; then
    cat "$scratch/$name.out"
    tail -n 30 "$home"/Logs/*.log 2>/dev/null
  fi
}

# The game: A hosts, B calls.
play_game() {
  prepare A 0 "Valcresse-s3cret"
  start A -T -h Valcresse.scn
  host=$started
  port=$(port_of A)
  if [ -z "$port" ]; then
    fail "the host logged no port"
    kill "$host" 2>/dev/null
  else
    prepare B "$port" "Valcresse-s3cret"
    start B -T -c
    caller=$started
    finish B "$caller" 0
  fi
  finish A "$host" 0

  a=$(wc -l <"$scratch/A.digests")
  b=$(wc -l <"$scratch/B.digests")
  echo "digests: $a in home A, $b in home B"
  shorter=$a
  [ "$b" -lt "$shorter" ] && shorter=$b
  [ "$shorter" -ge 4 ] || fail "fewer than 4 phases with a digest on both machines"
  if ! diff <(head -n "$shorter" "$scratch/A.digests") <(head -n "$shorter" "$scratch/B.digests"); then
    fail "the machines' state digests part"
  fi
}

# A stranger: the right program with the wrong password.
play_stranger() {
  prepare C 0 "Valcresse-s3cret"
  start C -T -h Valcresse.scn
  host=$started
  port=$(port_of C)
  if [ -z "$port" ]; then
    fail "the host logged no port"
  else
    prepare D "$port" "a guess"
    start D -T -c
    finish D "$started" 6
    grep -q "refused join from 127.0.0.1: wrong password" "$scratch/C/Logs/engine.log" ||
      fail "the host logged no refusal of the wrong password"
    if grep -h -e "Valcresse-s3cret" -e "a guess" "$scratch"/C/Logs/*.log "$scratch"/D/Logs/*.log; then
      fail "a log holds a password"
    fi
  fi
  kill "$host" 2>/dev/null
}

case "$case" in
game) play_game ;;
stranger) play_stranger ;;
*) fail "no case $case" ;;
esac
exit $status
