#!/usr/bin/env bash
# Starts the game as a person does (no unattended mode) on a scenario, in a fresh home folder with no
# sound server, and waits for the A/I Selection Dialog to come up: the title picture must close by
# itself when its sound cannot play. No click or key is given. The game is then ended.
#   start_by_itself.sh ROOT BUILD PROGRAM SCENARIO
set -uo pipefail
root=$1 build=$2 program=$3 scenario=$4

source "$root/tests/process/person.sh"
qx_person_scratch

home="$scratch/home"
source "$root/scripts/home.sh"
qx_assemble_home "$root" "$build" "$home" link
ln -sf "$program" "$home/morvane"
cd "$home"
./morvane "$scenario" > "$scratch/out.txt" 2>&1 &
game=$!

deadline=$((SECONDS + 60))
until qx_side_choice_up Logs; do
  if ! kill -0 "$game" 2>/dev/null; then
    echo "the game ended before the A/I Selection Dialog came up"
    break
  fi
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "no A/I Selection Dialog within 60 seconds"
    break
  fi
  sleep 1
done
if qx_side_choice_up Logs; then
  echo "the A/I Selection Dialog is up after $SECONDS seconds"
  exit 0
fi
cat "$scratch/out.txt"
tail -n 40 Logs/*.log 2>/dev/null
exit 1
