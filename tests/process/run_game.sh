#!/usr/bin/env bash
# Starts the game unattended in a freshly assembled home folder, with a profile and temporary folder of
# its own, and checks the code it ends with.
#   run_game.sh ROOT BUILD PROGRAM EXPECTED_CODE [--last-line TEXT] [--no-title] [--pass TEXT]
#               [--position NAME] [--trace-limit N] ARGUMENTS...
# --last-line fails the run when the last line the program writes does not hold the text.
# --no-title runs the program under another name in a folder that holds no title's program.
# --pass writes the text to the file "pass" in the home folder, which says when the A/I stops.
# --position copies the demo scenario into Saves under NAME: a position a test run starts its battle from,
# as it starts from a saved battle's (the two share one format).
# --trace-limit fails the run when its logs hold more than N TRACE lines (at the default log level the
# hot operations stay silent), and names the operations that wrote the most.
# A run expected to end with 0 must also leave no ERROR line in its logs, the battle's result in the engine
# log and a saved battle in Saves.
# KEEP_HOME=1 keeps the scratch folder for a look at its logs and saves.
set -uo pipefail
root=$1 build=$2 program=$3 expected=$4
shift 4
last_line=""
if [ "${1:-}" = --last-line ]; then
  last_line=$2
  shift 2
fi
no_title=false
if [ "${1:-}" = --no-title ]; then
  no_title=true
  shift
fi
pass=""
if [ "${1:-}" = --pass ]; then
  pass=$2
  shift 2
fi
position=""
if [ "${1:-}" = --position ]; then
  position=$2
  shift 2
fi
trace_limit=""
if [ "${1:-}" = --trace-limit ]; then
  trace_limit=$2
  shift 2
fi

scratch=$(mktemp -d)
trap '[ -n "${KEEP_HOME:-}" ] || rm -rf "$scratch"' EXIT
export HOME="$scratch/user" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export XDG_CACHE_HOME="$scratch/cache" TMPDIR="$scratch/tmp" QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$TMPDIR" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

home="$scratch/home"
if $no_title; then
  mkdir -p "$home"
  # A link of another name: the program identifies its title by the name it runs under.
  ln "$program" "$home/notitle" 2>/dev/null || cp "$program" "$home/notitle"
  start="./notitle"
else
  source "$root/scripts/home.sh"
  qx_assemble_home "$root" "$build" "$home" link
  ln -sf "$program" "$home/morvane"
  start="./morvane"
fi

cd "$home"
[ -z "$pass" ] || printf '%s' "$pass" > pass
[ -z "$position" ] || cp Scenarios/Valcresse.scn "Saves/$position"
timeout 900 "$start" "$@" >"$scratch/output" 2>&1
code=$?
cat "$scratch/output"
echo "exit code $code, expected $expected"
status=0
[ "$code" -eq "$expected" ] || status=1
if [ -n "$last_line" ]; then
  final=$(tail -n 1 "$scratch/output")
  if [[ "$final" != *"$last_line"* ]]; then
    echo "the last line does not hold \"$last_line\": $final"
    status=1
  fi
fi
if [ "$expected" -eq 0 ]; then
  source "$root/tests/process/log_errors.sh"
  qx_log_errors Logs || { echo "ERROR lines in the logs"; status=1; }
  # Nobody sees the victory dialog: the log keeps the result it would show.
  if ! grep -h "battle result: .*, total points -\?[0-9]" Logs/engine.log; then
    echo "no battle result in the engine log"
    status=1
  fi
  grep -h "victory values: " Logs/engine.log || { echo "no victory values in the engine log"; status=1; }
  if ! ls Saves/*.btl >/dev/null 2>&1; then
    echo "no saved battle in Saves"
    status=1
  fi
  # A test run keeps a backup-named battle per side and turn: both sides' turns run from T001 to the
  # same last turn without a gap.
  last=""
  for side in "Allied Powers" "Central Powers"; do
    turns=$(ls Saves | sed -n "s/.*-$side-T\([0-9]*\)\.btl\$/\1/p" | sort -n)
    count=$(echo "$turns" | grep -c . || true)
    top=$(echo "$turns" | tail -n 1 | sed 's/^0*//')
    if [ "$count" -eq 0 ] || [ "$count" -ne "${top:-0}" ] || { [ -n "$last" ] && [ "$top" != "$last" ]; }; then
      echo "the backup battles of $side run to turn ${top:-none} in $count files"
      status=1
    fi
    last=$top
  done
fi
if [ -n "$trace_limit" ]; then
  source "$root/tests/process/traces.sh"
  qx_traces_within Logs "$trace_limit" "the game" || status=1
fi
if [ "$status" -ne 0 ] && [ -d Logs ]; then
  tail -n 40 Logs/*.log 2>/dev/null
fi
exit $status
