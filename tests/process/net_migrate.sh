#!/usr/bin/env bash
# Three homes play the demo over 127.0.0.1, unattended: A hosts, B calls first and commands the other
# side, C calls next and plays on A's side. Then one machine goes in the middle of the battle:
#   host     A is killed. B, the lowest id left, becomes the host, C comes back under it and commands A's
#            side; both play to the end, and their state digests agree phase by phase from the first phase
#            after the kill to the last.
#   stopped  C is stopped past the session's silence limit: A drops it, A and B play to the end with
#            equal digests; C, going on, finds itself out of the session, says so and ends with 6.
#   net_migrate.sh ROOT BUILD PROGRAM CASE
set -uo pipefail
root=$1 build=$2 program=$3 case=$4
NET_GAME_LIMIT=${NET_GAME_LIMIT:-300}
source "$root/tests/process/net_homes.sh"
secret="Valcresse-s3cret"

# A caller's home NAME joins as player ID; false when the host did not see it join.
call_in() {
  local name=$1 id=$2 which=$3
  prepare "$name" "$port" "$secret"
  start "$name" -T -c
  called=$started called_game=$game
  wait_for A "player $id joined" || {
    fail "the $which caller did not join"
    return 1
  }
}

# A hosting, B and C calling in that order; false when one of them is not in the session.
three_homes() {
  prepare A 0 "$secret"
  start A -T -h Valcresse.scn
  host=$started host_game=$game
  port=$(port_of A)
  [ -n "$port" ] || {
    fail "the host logged no port"
    return 1
  }
  call_in B 2 first || return 1
  first=$called first_game=$called_game
  call_in C 3 second || return 1
  second=$called second_game=$called_game
}

# Waits until a home has logged a number of phases' digests; false after two minutes.
phases_logged() {
  local name=$1 count=$2 tries=0
  while [ "$(digests_of "$name" | wc -l)" -lt "$count" ]; do
    [ "$tries" -lt 1200 ] || return 1
    sleep 0.1
    tries=$((tries + 1))
  done
}

# The digests of two homes for every phase both logged (the later line when a home logged one twice)
# must agree; the phases are counted from the line of the first home given.
agree_from() {
  local one=$1 other=$2 from=$3
  local parted
  parted=$(awk -v from="$from" 'NR == FNR { seen[$1 " " $2 " " $3] = $4; next }
    FNR > from && (($1 " " $2 " " $3) in seen) && seen[$1 " " $2 " " $3] != $4 { print $1 " " $2 " " $3 }' \
    "$scratch/$other.digests" "$scratch/$one.digests" | sort -u)
  [ -z "$parted" ] || fail "homes $one and $other part at: $parted"
  local shared
  shared=$(awk -v from="$from" 'NR == FNR { seen[$1 " " $2 " " $3] = 1; next } FNR > from && (($1 " " $2 " " $3) in seen)' \
    "$scratch/$other.digests" "$scratch/$one.digests" | wc -l)
  [ "$shared" -ge 2 ] || fail "homes $one and $other share $shared phases after line $from"
  [ "$(tail -n 1 "$scratch/$one.digests")" = "$(tail -n 1 "$scratch/$other.digests")" ] ||
    fail "homes $one and $other end on different phases or states"
}

host_killed() {
  three_homes || return
  # C in the battle, and known to B as a member, before A goes.
  phases_logged A 4 && phases_logged C 2 || fail "the battle did not get going"
  local before
  before=$(digests_of B | wc -l)
  kill -KILL "$host_game"
  echo "killed the host after $before phases of home B"
  wait_for B "player 2 hosts the network session now" 60 || fail "home B did not become the host"
  wait_for C "player 2 hosts the network session now" 60 || fail "home C did not come back under B"
  finish B "$first" 0
  finish C "$second" 0
  finish A "$host" 137
  agree_from B C "$before"
}

# The demo is over in less time than the silence limit takes: while C is stopped, B, which commands the
# other side, is held in stops well within the limit, so that the battle waits for it and goes on after
# the drop.
caller_stopped() {
  three_homes || return
  phases_logged A 2 || fail "the battle did not get going"
  kill -STOP "$second_game"
  echo "stopped home C"
  local rounds=0
  until wait_for A "silent too long" 1; do
    rounds=$((rounds + 1))
    [ "$rounds" -le 8 ] || break
    kill -STOP "$first_game"
    sleep 6
    kill -CONT "$first_game"
  done
  wait_for A "silent too long" 1 || fail "the host did not drop the stopped caller"
  kill -0 "$host" 2>/dev/null && kill -0 "$first" 2>/dev/null || fail "a machine playing on ended"
  # A must run while C wakes: the drop's reject waits in A's buffer behind what C has not read yet.
  kill -CONT "$second_game"
  wait_for C "player 3 is no longer in the network session" 30 || fail "home C did not say it is out"
  finish C "$second" 6
  finish A "$host" 0
  finish B "$first" 0
  agree_from A B 0
}

case "$case" in
host) host_killed ;;
stopped) caller_stopped ;;
*) fail "no case $case" ;;
esac
exit $status
