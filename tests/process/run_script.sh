#!/usr/bin/env bash
# scripts/run as a person uses it, in a scratch copy of the tree: scripts/run and home.sh as they are, the
# title's data, a build folder holding the built game and its media, and install, configure and build steps
# that do nothing. The tree's own build/home is never touched.
# A scenario saved in the home folder's Scenarios (as the scenario editor's Save As leaves it), named in its
# own case or in another, and a scenario named from the caller's folder start the game on it: its A/I
# Selection Dialog comes up, without a display, and the game is then ended. A name that is nowhere is
# refused with 2 and the game is not started.
#   run_script.sh ROOT BUILD PROGRAM
set -uo pipefail
root=$1 build=$2 program=$3

source "$root/tests/process/person.sh"
qx_person_scratch

tree="$scratch/tree"
mkdir -p "$tree/scripts" "$tree/data" "$tree/build/tvk"
cp "$root/scripts/run" "$root/scripts/home.sh" "$tree/scripts/"
cat > "$tree/scripts/setup.sh" <<'EOF'
qx_install_packages() { :; }
qx_configure() { :; }
cmake() { :; }
EOF
ln -s "$root/data/morvane" "$tree/data/morvane"
ln -s "$program" "$tree/build/tvk/morvane"
for folder in media manuals; do
  if [ -d "$build/$folder" ]; then
    mkdir -p "$tree/build/$folder"
    cp -r -s "$build/$folder/." "$tree/build/$folder/"
  fi
done
home="$tree/build/home"
source "$tree/scripts/home.sh"
qx_assemble_home "$tree" "$tree/build" "$home"
cp "$home/Scenarios/Valcresse.scn" "$home/Scenarios/Valcresse12.scn"
mkdir -p "$scratch/mine"
cp "$home/Scenarios/Valcresse.scn" "$scratch/mine/Mine.scn"

# run FROM NAME EXPECTED: scripts/run NAME from the folder FROM; EXPECTED is "opens" (the game comes up on
# the scenario) or "refused" (scripts/run ends with 2, naming the name, and starts no game).
status=0
run() {
  local from=$1 name=$2 expected=$3 code=""
  rm -rf "$home/Logs"
  (cd "$from" && exec "$tree/scripts/run" "$name") >"$scratch/out.txt" 2>&1 &
  game=$!
  local deadline=$((SECONDS + 60))
  until qx_side_choice_up "$home/Logs" || [ "$SECONDS" -ge "$deadline" ]; do
    if ! kill -0 "$game" 2>/dev/null; then
      wait "$game"
      code=$?
      break
    fi
    sleep 1
  done
  local failed=""
  if [ "$expected" = opens ]; then
    qx_side_choice_up "$home/Logs" || failed="the game did not come up on the scenario (exit code ${code:-none})"
  elif [ "$code" != 2 ]; then
    failed="scripts/run ended with ${code:-no code within 60 seconds}, not 2"
  elif ! grep -qF "$name is neither a program" "$scratch/out.txt"; then
    failed="scripts/run did not name $name in its refusal"
  elif [ -d "$home/Logs" ]; then
    failed="the game was started"
  fi
  if [ -z "$code" ]; then
    kill "$game" 2>/dev/null
    wait "$game" 2>/dev/null
  fi
  game=""
  if [ -n "$failed" ]; then
    echo "scripts/run $name from $from: $failed"
    cat "$scratch/out.txt"
    tail -n 20 "$home"/Logs/*.log 2>/dev/null
    status=1
  else
    echo "scripts/run $name from $from: $expected"
  fi
}

run "$root" Valcresse12.scn opens
run "$root" valcresse12.SCN opens
run "$root" Scenarios/VALCRESSE12.scn opens
run "$scratch" mine/Mine.scn opens
run "$root" Nowhere12.scn refused
run "$scratch" mine/Nowhere.scn refused
exit $status
