#!/usr/bin/env bash
# scripts/run as a person uses it, in a scratch copy of the tree: scripts/run, setup.sh and home.sh as they
# are, the title's data, a build folder holding the built game, the scenario and submap editors and the
# media, and install and configure steps that do nothing and a build step that only notes how it was
# called. The tree's own build/home is never touched.
# A scenario saved in the home folder's Scenarios (as the scenario editor's Save As leaves it), named in its
# own case or in another, and a scenario named from the caller's folder start the game on it: its A/I
# Selection Dialog comes up, without a display, and the game is then ended. A battle in the home folder's
# Saves, named in another case, starts the game on it: the computer plays its side there. The scenario
# and submap editors are handed the file such a name means, from the home folder as it is spelled there
# or as a full path: their logs say which file they read. A name that is nowhere is refused with 2 and no
# program is started. QX_JOBS sets the build's jobs, and a value that is no number of jobs is refused.
#   run_script.sh ROOT BUILD PROGRAM QXEDIT QXSUB
set -uo pipefail
root=$1 build=$2 program=$3 qxedit=$4 qxsub=$5
unset QX_JOBS

source "$root/tests/process/person.sh"
qx_person_scratch

tree="$scratch/tree"
built="$scratch/cmake.txt"
mkdir -p "$tree/scripts" "$tree/data" "$tree/build/tvk" "$tree/build/edit" "$tree/build/qxsub"
cp "$root/scripts/run" "$root/scripts/home.sh" "$tree/scripts/"
cat > "$tree/scripts/setup.sh" <<EOF
source "$root/scripts/setup.sh"
qx_install_packages() { :; }
qx_configure() { :; }
cmake() { printf '%s\n' "\$*" >"$built"; }
EOF
ln -s "$root/data/morvane" "$tree/data/morvane"
ln -s "$program" "$tree/build/tvk/morvane"
ln -s "$qxedit" "$tree/build/edit/qxedit"
ln -s "$qxsub" "$tree/build/qxsub/qxsub"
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
cp "$home/Scenarios/Valcresse.map" "$home/Scenarios/Valcresse12.map"
mkdir -p "$scratch/mine"
cp "$home/Scenarios/Valcresse.scn" "$scratch/mine/Mine.scn"
cp "$home/Scenarios/Valcresse.map" "$scratch/mine/Mine.map"
# A battle saved at the end of a turn of the side that moves first: when it opens, the computer plays the
# other side's turn. A test run stopped by the file "pass" saves it.
(cd "$home" && echo 2B >pass && ./morvane -T Valcresse.scn >"$scratch/out.txt" 2>&1)
battles=("$home"/Saves/*-Central\ Powers-T001.btl)
if [ ! -f "${battles[0]}" ]; then
  echo "the test run saved no battle to open"
  cat "$scratch/out.txt"
  exit 1
fi
cp "${battles[0]}" "$home/Saves/day.btl"
rm -f "$home/pass" "${battles[@]}" "$home"/Saves/*-T001.btl
rm -rf "$home/Logs"

# qx_battle_up LOGS: the game whose logs are in the folder LOGS read a saved battle and started it: its
# computer's play writes out the lines of the start.
qx_battle_up() {
  awk '/entering FileMenu::OldBattle\(\)/ { asked = 1 }
       asked && /entering FileMenu::Startup\(\)/ { up = 1 }
       END { exit up ? 0 : 1 }' "$1"/*.log 2>/dev/null
}

# qx_reads LOGS PATH: an editor whose logs are in the folder LOGS found the file it was handed, PATH, and
# reads it.
qx_reads() {
  grep -qF "in XCWindow::ReadFile(), opening $2 for reading" "$1"/*.log 2>/dev/null
}

# qx_up EXPECTED: the program came up as EXPECTED says.
qx_up() {
  case $1 in
    scenario) qx_side_choice_up "$home/Logs" ;;
    battle) qx_battle_up "$home/Logs" ;;
    reads:*) qx_reads "$home/Logs" "${1#reads:}" ;;
    *) return 1 ;;
  esac
}

# run FROM EXPECTED ARGUMENTS...: scripts/run ARGUMENTS from the folder FROM. EXPECTED is "scenario" (the
# game comes up on the scenario), "battle" (the game comes up on the battle), "reads:PATH" (the editor
# reads the file it is handed as PATH) or "refused:TEXT" (scripts/run ends with 2, saying TEXT, and starts
# no program).
status=0
run() {
  local from=$1 expected=$2 code=""
  shift 2
  rm -rf "$home/Logs" "$built"
  (cd "$from" && exec "$tree/scripts/run" "$@") >"$scratch/out.txt" 2>&1 &
  game=$!
  local deadline=$((SECONDS + 60))
  until qx_up "$expected" || [ "$SECONDS" -ge "$deadline" ]; do
    if ! kill -0 "$game" 2>/dev/null; then
      wait "$game"
      code=$?
      break
    fi
    sleep 1
  done
  local failed=""
  if [[ $expected != refused:* ]]; then
    qx_up "$expected" || failed="the program did not come up as $expected (exit code ${code:-none})"
  elif [ "$code" != 2 ]; then
    failed="scripts/run ended with ${code:-no code within 60 seconds}, not 2"
  elif ! grep -qF "${expected#refused:}" "$scratch/out.txt"; then
    failed="scripts/run did not say \"${expected#refused:}\" in its refusal"
  elif [ -d "$home/Logs" ]; then
    failed="a program was started"
  fi
  if [ -z "$code" ]; then
    kill "$game" 2>/dev/null
    wait "$game" 2>/dev/null
  fi
  game=""
  if [ -n "$failed" ]; then
    echo "scripts/run $* from $from: $failed"
    cat "$scratch/out.txt"
    tail -n 20 "$home"/Logs/*.log 2>/dev/null
    status=1
  else
    echo "scripts/run $* from $from: $expected"
  fi
}

run "$root" scenario Valcresse12.scn
run "$root" scenario valcresse12.SCN
run "$root" scenario Scenarios/VALCRESSE12.scn
run "$scratch" scenario mine/Mine.scn
run "$root" refused:"Nowhere12.scn is neither a program" Nowhere12.scn
run "$scratch" refused:"mine/Nowhere.scn is neither a program" mine/Nowhere.scn
run "$root" battle DAY.BTL
run "$root" battle saves/Day.btl

run "$root" reads:Scenarios/Valcresse12.scn qxedit Valcresse12.scn
run "$root" reads:Scenarios/Valcresse12.scn qxedit VALCRESSE12.scn
run "$root" reads:Scenarios/Valcresse12.scn qxedit scenarios/valcresse12.SCN
run "$scratch" reads:"$scratch/mine/Mine.scn" qxedit mine/MINE.scn
run "$root" refused:"Nowhere12.scn is no file for qxedit" qxedit Nowhere12.scn
run "$root" reads:Scenarios/Valcresse12.map qxsub Valcresse12.map
run "$root" reads:Scenarios/Valcresse12.map qxsub valcresse12.MAP
run "$root" reads:Scenarios/Valcresse12.map qxsub SCENARIOS/Valcresse12.map
run "$scratch" reads:"$scratch/mine/Mine.map" qxsub mine/Mine.map
run "$scratch" refused:"mine/Nowhere.map is no file for qxsub" qxsub mine/Nowhere.map

# The jobs the build runs: as many as QX_JOBS says; a value that is no number of jobs is refused before
# anything is built.
QX_JOBS=3 run "$root" scenario Valcresse12.scn
if ! grep -qE -- '(^| )-j 3( |$)' "$built" 2>/dev/null; then
  echo "QX_JOBS=3: the build was not given 3 jobs: $(cat "$built" 2>/dev/null)"
  status=1
fi
for jobs in 0 two; do
  QX_JOBS=$jobs run "$root" refused:"QX_JOBS is the number of jobs" Valcresse12.scn
  if [ -e "$built" ]; then
    echo "QX_JOBS=$jobs: the build ran"
    status=1
  fi
done
exit $status
