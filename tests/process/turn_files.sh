#!/usr/bin/env bash
# Plays a turn-file game unattended between two home folders, A and B, each with a profile of its own:
# A starts the scenario and plays until its local control ends; the turn file goes to B, which replays
# the turn, plays its own and saves; and so on for four hand-overs. Every run must end with 0, leave no
# ERROR line in its logs and save the turn file; the state digests the two homes log at every phase
# must agree: one home's list is the start of the other's.
#   turn_files.sh ROOT BUILD PROGRAM MODE
# MODE is "e" (play by e-mail, .bte) or "t" (hot-seat, .btt). KEEP_HOME=1 keeps the scratch folder.
set -uo pipefail
root=$1 build=$2 program=$3 mode=$4
extension=bte
[ "$mode" = t ] && extension=btt

scratch=$(mktemp -d)
trap '[ -n "${KEEP_HOME:-}" ] || rm -rf "$scratch"' EXIT
source "$root/scripts/home.sh"
source "$root/tests/process/log_errors.sh"

status=0
fail() {
  echo "$*"
  status=1
}

# One run in a home: its own profile, temporary and runtime folders; the digests of its logs are kept in
# order and the logs emptied for the next run.
run() {
  local name=$1 home="$scratch/$1"
  shift
  local user="$scratch/$name-user"
  mkdir -p "$user/config" "$user/data" "$user/cache" "$user/tmp" "$user/runtime"
  chmod 700 "$user/runtime"
  (
    export HOME="$user" XDG_CONFIG_HOME="$user/config" XDG_DATA_HOME="$user/data" XDG_CACHE_HOME="$user/cache"
    export TMPDIR="$user/tmp" XDG_RUNTIME_DIR="$user/runtime" QT_QPA_PLATFORM=offscreen
    cd "$home" && timeout 300 ./morvane "$@"
  )
  local code=$?
  echo "home $name: morvane $* ended with $code"
  [ "$code" -eq 0 ] || fail "home $name: exit code $code, expected 0"
  qx_log_errors "$home/Logs" || fail "home $name: ERROR lines in the logs"
  grep -h "state digest" "$home"/Logs/*.log 2>/dev/null | sed 's/.*state digest //' >>"$scratch/$name.digests"
  [ "$status" -eq 0 ] || tail -n 30 "$home"/Logs/*.log 2>/dev/null
  rm -f "$home"/Logs/*.log
}

# The turn file a home saved goes to the other home's Saves.
pass() {
  local from="$scratch/$1/Saves/$2" to="$scratch/$3/Saves/turn.$extension"
  if [ ! -s "$from" ]; then
    fail "home $1 saved no $2"
    return 1
  fi
  cp "$from" "$to"
}

for home in A B; do
  qx_assemble_home "$root" "$build" "$scratch/$home" link
  ln -sf "$program" "$scratch/$home/morvane"
  : >"$scratch/$home.digests"
done

run A -T "-$mode" Valcresse.scn
pass A "Valcresse.$extension" B
receiver=B sender=A
for handover in 1 2 3 4; do
  [ "$status" -eq 0 ] || break
  run "$receiver" -T "-$mode" -o "turn.$extension"
  pass "$receiver" "turn.$extension" "$sender" || break
  tmp=$receiver receiver=$sender sender=$tmp
done

a=$(wc -l <"$scratch/A.digests")
b=$(wc -l <"$scratch/B.digests")
echo "digests: $a in home A, $b in home B"
shorter=$a
[ "$b" -lt "$shorter" ] && shorter=$b
[ "$shorter" -ge 4 ] || fail "fewer than 4 phases with a digest in both homes"
if ! diff <(head -n "$shorter" "$scratch/A.digests") <(head -n "$shorter" "$scratch/B.digests"); then
  fail "the homes' state digests part"
fi
exit $status
