#!/usr/bin/env bash
# Plays a network game unattended between two home folders over 127.0.0.1, each with a profile of its
# own: A hosts the scenario on a free port and logs it, B calls A there; the A/I plays each machine's
# side. Both must end with 0 at the battle's end, leave no ERROR line in their logs, log the same state
# digests phase by phase, and write at most 20,000 TRACE lines each at the default log level. Or a caller
# with a wrong password: the host logs the refusal, the caller ends with 6 (no session could be joined),
# and neither log holds a password.
#   net_play.sh ROOT BUILD PROGRAM CASE
# CASE is "game" or "stranger". KEEP_HOME=1 keeps the scratch folder.
set -uo pipefail
root=$1 build=$2 program=$3 case=$4

source "$root/tests/process/net_homes.sh"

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
    no_migration_after_the_end B
    traces_within B 20000
  fi
  finish A "$host" 0
  traces_within A 20000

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
    grep -q "The host refused the password" "$scratch/D.out" || fail "the caller was not told the host refused the password"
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
