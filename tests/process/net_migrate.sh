#!/usr/bin/env bash
# Three homes play the demo over 127.0.0.1, unattended: A hosts, B calls first and commands the other
# side, C calls next and plays on A's side. Then one machine goes in the middle of the battle:
#   host     A is killed. B, the lowest id left, becomes the host, C comes back under it and commands A's
#            side; both play to the end, and their state digests agree phase by phase from the first phase
#            after the kill to the last.
#   stopped  C is stopped past the session's silence limit: A drops it, A and B play to the end with
#            equal digests; C, going on, finds itself out of the session, says so and ends with 6.
#   caller   only A and B play, and B is killed: A plays B's side on; C calls and takes it over, and A and
#            C play to the end with equal digests.
#   ended    all three play to the end: neither caller looks for a new host once the battle is over.
#   stalled2, stalled3  with two or three homes, A is stopped for 30 s in its own side's phase, past the
#            silence limit: B takes over (C comes back under it), and one battle goes on to the end; A,
#            woken, finds the session went on without it, says so and ends with 6, never playing B's side.
#   outlived A is stopped as its own side moves and stays stopped until B, which took over, has played the
#            battle to its end alone and gone: A, woken, knows it was given up, says it is out and ends with
#            6, its last state one of B's battle, never a second result.
#   across   A, B and C play and C is stopped from its first phase until A and B have ended the battle and
#            gone: C, woken, hears the host's word, on its link or aside (the session ended, or C was
#            dropped), says so and leaves, and never takes over.
#   joins    A and B play; C and D call in at two later moments of the battle. Each newcomer gets the
#            battle first and then what happened since: all four play to the end, none logs a message it
#            could not apply, and each caller's digests agree with the host's.
#   ends     A and B play to the end several times over (NET_END_ROUNDS, 3 unless given): no caller ever
#            looks for a new host or says it is out of the session.
#   held     A, B and C play; C is stopped for 15 s at a time, within the silence limit, while silent calls
#            hold its listening port's queue full, until A has ended the battle during one of C's stops: A
#            waits for C, which wakes, hears the end, leaves and never takes over; one result.
#   alone    A hosts and is stopped for 25 s before anyone has joined: nobody gave it up, so it goes on
#            hosting; B calls afterwards and both play to one result.
#   net_migrate.sh ROOT BUILD PROGRAM CASE
set -uo pipefail
root=$1 build=$2 program=$3 case=$4
source "$root/tests/process/net_homes.sh"
secret="Valcresse-s3cret"

# A caller's home NAME joins as player ID, waited for by AWAIT (wait_for unless given); false when the
# host did not see it join.
call_in() {
  local name=$1 id=$2 which=$3 await=${4:-wait_for}
  prepare "$name" "$port" "$secret"
  start "$name" -T -c
  called=$started called_game=$game
  "$await" A "player $id joined" || {
    fail "the $which caller did not join"
    return 1
  }
}

# A hosting and B calling; false when B is not in the session.
two_homes() {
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
}

# A hosting, B and C calling in that order, C awaited by AWAIT; false when one of them is not in the
# session.
three_homes() {
  local await=${1:-wait_for}
  two_homes || return 1
  call_in C 3 second "$await" || return 1
  second=$called second_game=$called_game
}

# Waits until a home has logged a number of phases' digests; false when it does not in time.
phases_logged() {
  local name=$1 count=$2 until=$((SECONDS + net_patience))
  while [ "$(digests_of "$name" | wc -l)" -lt "$count" ]; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.1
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
  wait_for B "player 2 hosts the network session now" || fail "home B did not become the host"
  wait_for C "player 2 hosts the network session now" || fail "home C did not come back under B"
  finish B "$first" 0
  finish C "$second" 0
  finish A "$host" 137
  agree_from B C "$before"
}

# Holds the game PID until home NAME logs TEXT, and leaves it running: it runs until it has answered the
# pings, however long a loaded machine takes for that, or for a slice of $hold_slice milliseconds of its own
# time (150 unless given: a game whose battle goes on at once, phase after phase, never sleeps and would
# otherwise play it to its end), and then stops for $hold_pause seconds (5 unless given), well within the
# session's silence limit. False when the text does not come in time or the game is gone.
hold_until() {
  local pid=$1 name=$2 text=$3 until=$((SECONDS + net_patience))
  while :; do
    kill -CONT "$pid" 2>/dev/null && settled "$pid" "${hold_slice:-150}" || return 1
    grep -qhF -- "$text" "$scratch/$name"/Logs/*.log 2>/dev/null && return 0
    [ "$SECONDS" -lt "$until" ] && kill -STOP "$pid" 2>/dev/null || return 1
    sleep "${hold_pause:-5}"
  done
}

# Holds B, which commands the other side, so that the battle waits for it, until home NAME logs TEXT.
hold_first_until() {
  hold_until "$first_game" "$@"
}

# Holds A, whose A/I plays on, until home NAME logs TEXT.
hold_host_until() {
  hold_until "$host_game" "$@"
}

# The demo is over in less time than the silence limit takes, so B is held from C's call until C has
# woken and read the host's drop: the battle cannot end meanwhile and take the host, and with it the
# reject waiting in its buffer behind what C has not read yet.
caller_stopped() {
  three_homes hold_first_until || return
  hold_first_until C "state digest" || fail "home C did not get into the battle"
  kill -STOP "$second_game"
  echo "stopped home C"
  hold_first_until A "silent too long" || fail "the host did not drop the stopped caller"
  kill -0 "$host" 2>/dev/null && kill -0 "$first" 2>/dev/null || fail "a machine playing on ended"
  kill -CONT "$second_game"
  hold_first_until C "player 3 is no longer in the network session" || fail "home C did not say it is out"
  finish C "$second" 6
  finish A "$host" 0
  finish B "$first" 0
  agree_from A B 0
}

# The side a home's last digest line left, 0 or 1; empty before the first.
last_side() {
  digests_of "$1" | tail -n 1 | sed -n 's/.* S\([01]\) .*/\1/p'
}

# A hosts and B calls; B is killed as its side's phase begins. A's A/I plays B's side on; C calls, takes
# the side at the start of one of A's phases, and A and C play to the end with equal digests from C's
# first phase.
caller_killed() {
  two_homes || return
  phases_logged A 6 || fail "the battle did not get going"
  # B's side moves after each phase of A's side.
  side_moving A 0
  kill -KILL "$first_game"
  echo "killed the caller after $(digests_of A | wc -l) phases of home A"
  wait_for A "no player is left on side 1" || fail "the host did not take the caller's side"
  # The demo is short: A barely moves until C has joined and taken the side over.
  call_in C 3 second hold_host_until || return
  second=$called
  hold_host_until A "player 3 takes side 1 over" || fail "home C did not take the side over"
  wait_for C "state digest" || fail "home C did not get into the battle"
  finish A "$host" 0
  finish C "$second" 0
  finish B "$first" 137
  agree_from C A 0
}

# The battle's end reaches every member before the host goes: A, B and C play to the end, and no caller
# looks for a new host after it; all end with 0.
battle_ended() {
  three_homes || return
  finish A "$host" 0
  finish B "$first" 0
  finish C "$second" 0
  no_migration_after_the_end B
  no_migration_after_the_end C
  agree_from B C 0
}

# Waits until home NAME's last digest names SIDE as the side to move; false when it does not in time.
side_moving() {
  local name=$1 side=$2 until=$((SECONDS + net_patience))
  until [ "$(last_side "$name")" = "$side" ]; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.1
  done
}

# A is stopped for 30 s as its own side moves. B finds it silent and takes over (C comes back under B);
# B is stopped in turn from then until A, woken, has seen that it was given up, so that the short demo is
# still in play. A says it is out and ends with 6, and its A/I never takes B's side. One battle goes on: B,
# with C under it, plays to the end.
host_stalled() {
  local homes=$1
  if [ "$homes" -eq 3 ]; then three_homes || return; else two_homes || return; fi
  phases_logged A 2 && side_moving A 0 || fail "the battle did not get going"
  local before stopped_at=$SECONDS
  before=$(digests_of B | wc -l)
  kill -STOP "$host_game"
  echo "stopped the host after $before phases of home B"
  wait_for B "player 2 hosts the network session now" || fail "home B did not take over"
  if [ "$homes" -eq 3 ]; then
    wait_for C "player 2 hosts the network session now" || fail "home C did not come back under B"
  fi
  kill -STOP "$first_game"
  local left=$((30 - (SECONDS - stopped_at)))
  [ "$left" -le 0 ] || sleep "$left"
  kill -CONT "$host_game"
  echo "resumed the host after $((SECONDS - stopped_at)) s"
  wait_for A "they have all given this host up" || fail "home A did not see that it was given up"
  kill -CONT "$first_game"
  wait_for A "player 1 is no longer in the network session" || fail "home A did not say it is out"
  finish A "$host" 6
  finish B "$first" 0
  if [ "$homes" -eq 3 ]; then
    finish C "$second" 0
    agree_from B C "$before"
  fi
  if grep -h -e "no player is left on side" -e "takes side 1 over" "$scratch"/A/Logs/*.log; then
    fail "home A played on after its stall"
  fi
}

# Home NAME's battle is one with home OTHER's: their states agree at every phase both logged, and NAME's
# last state is one of OTHER's.
one_battle() {
  local name=$1 other=$2 parted
  parted=$(awk 'NR == FNR { seen[$1 " " $2 " " $3] = $4; next }
    (($1 " " $2 " " $3) in seen) && seen[$1 " " $2 " " $3] != $4 { print $1 " " $2 " " $3 }' \
    "$scratch/$other.digests" "$scratch/$name.digests" | sort -u)
  [ -z "$parted" ] || fail "homes $name and $other part at: $parted"
  local last
  last=$(tail -n 1 "$scratch/$name.digests")
  [ -n "$last" ] && grep -qxF -- "$last" "$scratch/$other.digests" ||
    fail "home $name ends on a state of no phase of home $other: $last"
}

# A is stopped as its own side moves, and stays stopped until B, which took over, has played the battle
# to its end alone and gone. A, woken, was given up: it says it is out and ends with 6, neither saying that
# B left nor playing B's side, and its last state is one of B's battle.
host_outlived() {
  two_homes || return
  phases_logged A 2 && side_moving A 0 || fail "the battle did not get going"
  kill -STOP "$host_game"
  echo "stopped the host after $(digests_of A | wc -l) phases"
  wait_for B "player 2 hosts the network session now" || fail "home B did not take over"
  finish B "$first" 0
  kill -CONT "$host_game"
  echo "resumed the host"
  wait_for A "player 1 is no longer in the network session" || fail "home A did not say it is out"
  finish A "$host" 6
  if grep -h -e "has left the game" -e "no player is left on side" -e "takes side 1 over" "$scratch"/A/Logs/*.log; then
    fail "home A played on after its stop"
  fi
  one_battle A B
}

# C is stopped from its first phase until A has ended the battle and gone, B too. C, woken, reads what its
# link still held and the host's word, there or aside: the end, or its drop while it was stopped. It says
# so and leaves with 6, or, having read the whole battle, ends with A's result; it never takes over.
caller_stopped_across_the_end() {
  three_homes || return
  wait_for C "state digest" || fail "home C did not get into the battle"
  kill -STOP "$second_game"
  echo "stopped home C"
  finish A "$host" 0
  finish B "$first" 0
  kill -CONT "$second_game"
  echo "resumed home C"
  wait "$second"
  local code=$?
  echo "home C ended with $code"
  digests_of C >"$scratch/C.digests"
  no_migration_after_the_end C
  if grep -h "You are now the host computer" "$scratch"/C/Logs/*.log; then
    fail "home C took over"
  fi
  case $code in
  6) grep -qh -e 'box "You are no longer in the network session"' -e 'box "The host has ended the network session"' \
    "$scratch"/C/Logs/*.log || fail "home C did not say it left" ;;
  0) [ "$(tail -n 1 "$scratch/C.digests")" = "$(tail -n 1 "$scratch/A.digests")" ] ||
    fail "home C ended with 0 on another result than the host's" ;;
  *) fail "home C: exit code $code, expected 6 or 0" ;;
  esac
  grep -qh -e "the host said aside" -e "host 1 ended the session" -e "closed: dropped by the host" \
    "$scratch"/C/Logs/*.log || fail "home C did not hear the host's word"
  one_battle C A
}

# The port a caller logged that it listens on for its host's words; empty when it logged none in time.
listen_port_of() {
  local log="$scratch/$1/Logs/engine.log" port="" until=$((SECONDS + net_patience))
  while [ -z "$port" ] && [ "$SECONDS" -lt "$until" ]; do
    port=$(grep -ho "listening for the host's words on port [0-9]*" "$log" 2>/dev/null | head -n 1 | sed 's/.* //')
    [ -n "$port" ] || sleep 0.1
  done
  echo "$port"
}

# Silent calls at a port, COUNT of them, each held until it is let go (let_go): a stopped program's system
# queues a few dozen, and the others wait to get in.
holders=()
hold_port() {
  local port=$1 count=$2 i
  for ((i = 0; i < count; i++)); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port" && exec sleep 600) >/dev/null 2>&1 &
    holders+=("$!")
    pids+=("$!")
  done
}
let_go() {
  local pid
  for pid in "${holders[@]}"; do
    kill "$pid" 2>/dev/null
  done
  holders=()
}

# C is stopped for 15 s at a time with its listening port held full, and resumed until it has read a phase
# further (its answers to the host's pings with it), until A has ended the battle during one of the stops. A tells C aside, where nothing gets in, and
# waits; C wakes within the silence limit, hears the end on its link, leaves and takes nobody's place.
caller_stopped_briefly_at_the_end() {
  three_homes || return
  local cport ended="" stopped_at until=$((SECONDS + net_patience))
  cport=$(listen_port_of C)
  [ -n "$cport" ] || {
    fail "home C logged no port it listens on"
    return
  }
  wait_for C "state digest" || fail "home C did not get into the battle"
  local read
  while [ -z "$ended" ] && [ "$SECONDS" -lt "$until" ] && kill -0 "$host_game" 2>/dev/null; do
    read=$(digests_of C | wc -l)
    kill -STOP "$second_game" || break
    stopped_at=$SECONDS
    hold_port "$cport" 120
    while [ $((SECONDS - stopped_at)) -lt 15 ]; do
      sleep 0.2
    done
    grep -qhF "the network session ends for every member" "$scratch"/A/Logs/engine.log 2>/dev/null && ended=1
    kill -CONT "$second_game"
    echo "resumed home C after $((SECONDS - stopped_at)) s${ended:+, the battle ended meanwhile}"
    let_go
    # C reads on, its answers to the host's pings among what it takes, before it is stopped again; the
    # battle may end meanwhile, or the host may have found C silent on a loaded machine and dropped it.
    until [ -n "$ended" ] || [ "$(digests_of C | wc -l)" -gt "$read" ] || ! kill -0 "$second_game" 2>/dev/null ||
      grep -qhF "the network session ends for every member" "$scratch"/A/Logs/engine.log 2>/dev/null; do
      [ "$SECONDS" -lt "$until" ] || break 2
      sleep 0.1
    done
    kill -0 "$second_game" 2>/dev/null || break
  done
  [ -n "$ended" ] || echo "the battle did not end in one of home C's stops"
  finish A "$host" 0
  finish B "$first" 0
  wait "$second"
  local code=$?
  echo "home C ended with $code"
  digests_of C >"$scratch/C.digests"
  no_migration_after_the_end C
  if grep -h "You are now the host computer" "$scratch"/C/Logs/*.log; then
    fail "home C took over"
  fi
  case $code in
  0 | 6) ;;
  *) fail "home C: exit code $code, expected 6 or 0" ;;
  esac
  grep -qh -e "the host said aside" -e "host 1 ended the session" -e "closed: dropped by the host" \
    "$scratch"/C/Logs/*.log || fail "home C did not hear the host's word"
  one_battle C A
}

# A is stopped for 25 s, past the silence limit, before anyone has joined: it goes on hosting, B calls in
# afterwards, and both play to the end with equal digests.
host_stopped_alone() {
  prepare A 0 "$secret"
  start A -T -h Valcresse.scn
  host=$started host_game=$game
  port=$(port_of A)
  [ -n "$port" ] || {
    fail "the host logged no port"
    return
  }
  kill -STOP "$host_game"
  sleep 25
  kill -CONT "$host_game"
  wait_for A "this machine was stopped for" || fail "home A did not see its stop"
  call_in B 2 first || return
  first=$called
  finish A "$host" 0
  finish B "$first" 0
  if grep -h -e "they have all given this host up" -e "is out of the network session" "$scratch"/A/Logs/*.log; then
    fail "home A gave up its own session"
  fi
  agree_from A B 0
}

# No message a home read failed to apply.
all_applied() {
  if grep -h "could not be applied" "$scratch/$1"/Logs/*.log | head -n 5 | grep .; then
    fail "home $1 could not apply messages"
  fi
}

# Waits until home A has logged a number of phases, then calls in home NAME as player ID; false when
# the battle did not get that far or the caller did not join.
call_in_after() {
  local phases=$1 name=$2 id=$3 which=$4
  phases_logged A "$phases" || {
    fail "the battle did not get to $phases phases"
    return 1
  }
  call_in "$name" "$id" "$which"
}

joins_mid_battle() {
  two_homes || return
  call_in_after 3 C 3 second || return
  second=$called
  call_in_after 6 D 4 third || return
  third=$called
  finish A "$host" 0
  finish B "$first" 0
  finish C "$second" 0
  finish D "$third" 0
  for home in A B C D; do
    all_applied "$home"
  done
  for home in B C D; do
    agree_from A "$home" 0
  done
}

# Normal ends, one battle after another: the end reaches the caller, however late it reads it.
normal_ends() {
  local round
  for round in $(seq 1 "${NET_END_ROUNDS:-3}"); do
    echo "round $round"
    rm -rf "$scratch/A" "$scratch/B" "$scratch/A-user" "$scratch/B-user"
    two_homes || return
    finish A "$host" 0
    finish B "$first" 0
    no_migration_after_the_end B
    if grep -h "is out of the network session" "$scratch"/B/Logs/*.log; then
      fail "home B says it is out of the session at a normal end"
    fi
    if grep -h -e "WARNING.*closed: the session ended" -e "detected errlog" "$scratch"/B/Logs/*.log; then
      fail "home B warns of a normal end"
    fi
    [ "$status" -eq 0 ] || return
  done
}

case "$case" in
host) host_killed ;;
stopped) caller_stopped ;;
caller) caller_killed ;;
ended) battle_ended ;;
stalled2) host_stalled 2 ;;
stalled3) host_stalled 3 ;;
outlived) host_outlived ;;
across) caller_stopped_across_the_end ;;
joins) joins_mid_battle ;;
ends) normal_ends ;;
held) caller_stopped_briefly_at_the_end ;;
alone) host_stopped_alone ;;
*) fail "no case $case" ;;
esac
exit $status
