#!/usr/bin/env bash
# scripts/run as a person uses it, in a scratch copy of the tree: scripts/run, setup.sh and home.sh as they
# are, the title's data, a build folder holding the built game, the scenario and submap editors and the
# media, and the set-up's tools (cmake, dpkg-query, sudo, apt-get) stood in for by commands that only note
# how they were called (stub_tools.sh). The tree's own build/home is never touched.
# A scenario saved in the home folder's Scenarios (as the scenario editor's Save As leaves it), named in its
# own case or in another, and a scenario named from the caller's folder start the game on it: its A/I
# Selection Dialog comes up, without a display, and the game is then ended. A battle in the home folder's
# Saves, named in another case, starts the game on it: the computer plays its side there. The scenario
# and submap editors are handed the file such a name means, from the home folder as it is spelled there
# or as a full path: their logs say which file they read. A name that is nowhere, and a map outside the
# maps folder for the submap editor, are refused with 2 and no program is started. A fresh tree, before
# its home folder is assembled, finds the title's files as well. QX_JOBS sets the build's jobs, and a value
# that is no number of jobs is refused. Without a display (and a platform that draws without one) nothing
# is installed or built; without root or sudo a missing optional package is named once and the game
# starts, and a missing package the build needs stops the run.
#   run_script.sh ROOT BUILD PROGRAM QXEDIT QXSUB
set -uo pipefail
root=$1 build=$2 program=$3 qxedit=$4 qxsub=$5
unset QX_JOBS QX_STUB_MISSING QX_STUB_UID

source "$root/tests/process/person.sh"
source "$root/tests/process/stub_tools.sh"
qx_person_scratch
notes="$scratch/notes.txt"
qx_stub_tools "$scratch/stubs" "$notes"
export PATH="$scratch/stubs:$PATH"

tree="$scratch/tree"
mkdir -p "$tree/scripts" "$tree/data" "$tree/build/tvk" "$tree/build/edit" "$tree/build/qxsub"
cp "$root/scripts/run" "$root/scripts/home.sh" "$root/scripts/setup.sh" "$tree/scripts/"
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
# reads the file it is handed as PATH), "refused:TEXT" (scripts/run ends with 2, saying TEXT) or
# "stopped:TEXT" (it ends with 1, saying TEXT); a run refused or stopped starts no program and builds
# nothing. With without_display set, the run has neither DISPLAY nor WAYLAND_DISPLAY, and QT_QPA_PLATFORM
# is unset when it is "none", else its value.
status=0
run() {
  local from=$1 expected=$2 code="" ending=""
  shift 2
  case $expected in
    refused:*) ending=2 ;;
    stopped:*) ending=1 ;;
  esac
  rm -rf "$home/Logs" "$notes"
  (
    cd "$from" || exit 99
    if [ -n "${without_display:-}" ]; then
      unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
      [ "$without_display" = none ] || export QT_QPA_PLATFORM=$without_display
    fi
    exec "$tree/scripts/run" "$@"
  ) >"$scratch/out.txt" 2>&1 &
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
  if [ -z "$ending" ]; then
    qx_up "$expected" || failed="the program did not come up as $expected (exit code ${code:-none})"
  elif [ "$code" != "$ending" ]; then
    failed="scripts/run ended with ${code:-no code within 60 seconds}, not $ending"
  elif ! grep -qF "${expected#*:}" "$scratch/out.txt"; then
    failed="scripts/run did not say \"${expected#*:}\""
  elif [ -d "$home/Logs" ]; then
    failed="a program was started"
  elif grep -q '^cmake' "$notes" 2>/dev/null; then
    failed="the build ran: $(cat "$notes")"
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

# refused_before_install FROM TEXT ARGUMENTS...: scripts/run ARGUMENTS from the folder FROM is refused
# with 2, saying TEXT, before it looks at a package.
refused_before_install() {
  local from=$1 text=$2
  shift 2
  run "$from" refused:"$text" "$@"
  if [ -e "$notes" ]; then
    echo "scripts/run $* from $from: the set-up ran before the refusal: $(cat "$notes")"
    status=1
  fi
}

run "$root" scenario Valcresse12.scn
run "$root" scenario valcresse12.SCN
run "$root" scenario Scenarios/VALCRESSE12.scn
run "$scratch" scenario mine/Mine.scn
refused_before_install "$root" "Nowhere12.scn is neither a program" Nowhere12.scn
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
run "$home/Scenarios" reads:"$home/Scenarios/Valcresse12.map" qxsub ../Scenarios/./Valcresse12.map
run "$scratch" refused:"mine/Nowhere.map is no file for qxsub" qxsub mine/Nowhere.map
# The submap editor keeps its maps in the maps folder: a map from the caller's folder, or from a folder
# of the home folder's other than Scenarios, is refused, naming the folder.
maps="is not in the maps folder $home/Scenarios"
mkdir -p "$home/Scenarios/Old"
cp "$home/Scenarios/Valcresse.map" "$home/Scenarios/Old/Old.map"
cp "$home/Scenarios/Valcresse.map" "$home/Data/Data.map"
refused_before_install "$scratch" "mine/Mine.map $maps" qxsub mine/Mine.map
refused_before_install "$scratch/mine" "Mine.map $maps" qxsub Mine.map
refused_before_install "$root" "Scenarios/old/OLD.map $maps" qxsub Scenarios/old/OLD.map
refused_before_install "$root" "Data/Data.map $maps" qxsub Data/Data.map
rm -r "$home/Scenarios/Old" "$home/Data/Data.map"

# The jobs the build runs: as many as QX_JOBS says; a value that is no number of jobs is refused before
# anything is installed or built.
QX_JOBS=3 run "$root" scenario Valcresse12.scn
if ! grep -qE -- '^cmake --build .* -j 3( |$)' "$notes" 2>/dev/null; then
  echo "QX_JOBS=3: the build was not given 3 jobs: $(cat "$notes" 2>/dev/null)"
  status=1
fi
for jobs in 0 two; do
  QX_JOBS=$jobs refused_before_install "$root" "QX_JOBS is the number of jobs" Valcresse12.scn
done

# The programs need a display, and nothing is installed or built without one; a platform that draws
# without one (as the tests draw) needs none.
for platform in none xcb "wayland;xcb"; do
  without_display=$platform refused_before_install "$root" "the programs open their windows on a display" \
    Valcresse12.scn
done
without_display=offscreen run "$root" scenario Valcresse12.scn

# Without root, and with a sudo that asks for a password: the optional PDF viewer is named once and the
# game starts; a package the build needs stops the run before the build, naming it.
QX_STUB_UID=1000 QX_STUB_MISSING=evince run "$root" scenario Valcresse12.scn
if [ "$(grep -c evince "$scratch/out.txt")" != 1 ] || ! grep -q "Going on without evince" "$scratch/out.txt"; then
  echo "a missing evince without root or sudo: not named once:"
  cat "$scratch/out.txt"
  status=1
fi
QX_STUB_UID=1000 QX_STUB_MISSING="g++ evince" run "$root" stopped:"Need root or sudo without a password to install g++" \
  Valcresse12.scn
if grep -q '^apt-get' "$notes"; then
  echo "without root or sudo, apt-get ran: $(cat "$notes")"
  status=1
fi

# A fresh tree, whose home folder is not yet assembled: a name is found in the title's data, as the home
# folder will hold it, for the game and both editors; a map elsewhere is still refused for the submap
# editor.
rm -rf "$home"
run "$scratch" scenario valcresse.SCN
rm -rf "$home"
run "$scratch" reads:Scenarios/Valcresse.scn qxedit Valcresse.scn
rm -rf "$home"
run "$scratch" reads:Scenarios/Valcresse.map qxsub VALCRESSE.map
rm -rf "$home"
refused_before_install "$scratch" "mine/Mine.map $maps" qxsub mine/Mine.map
exit $status
