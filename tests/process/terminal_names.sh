#!/usr/bin/env bash
# Names whose letters would act on a terminal (a carriage return, escape sequences that colour the terminal
# or set its title, the bell, backspace), and a long accented name, given to the game on its command line:
# the last line of the unattended run shows each acting letter as its number, as the box does, and nothing
# the game prints holds a byte that acts on a terminal but the line end and the tab.
# The same names as the folder of an unattended start in a folder without the game: its refusal names the
# folder as a box would, each name of the path as its own bytes are (one in the code page beside those in
# UTF-8). And a runtime folder, a platform or a display named with such letters: the warning the window
# system gives while each program sets itself up shows them by number too.
#   terminal_names.sh ROOT BUILD PROGRAM [QXEDIT QXPARAM QXSUB]
set -uo pipefail
root=$1 build=$2 program=$3
shift 3
editors=("$@")
accented="$(printf 'Op\xc3\xa9ration \xc3\xa9t\xc3\xa9 \xe2\x82\xac %.0s' 1 2 3 4 5 6)fin.scn"
names=($'gone\r\x1b[31mred.scn' $'b\a\bc\x1b]0;t\x07.scn' "$accented")
shown=('gone<U+000D><U+001B>[31mred.scn' 'b<U+0007><U+0008>c<U+001B>]0;t<U+0007>.scn' "$accented")
status=0

# acting WHAT FILE: fails when the file holds a byte that acts on a terminal.
acting() {
  if LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$2"; then
    echo "$1 printed a byte that acts on a terminal"
    status=1
  fi
}

for i in "${!names[@]}"; do
  output=$(bash "$root/tests/process/run_game.sh" "$root" "$build" "$program" 1 --last-line "${shown[$i]}" \
    -T "${names[$i]}")
  code=$?
  printf '%s\n' "$output" | cat -v
  [ "$code" -eq 0 ] || status=1
  if printf '%s' "$output" | LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]'; then
    echo "the game printed a byte that acts on a terminal for ${shown[$i]}"
    status=1
  fi
done

scratch=$(mktemp -d)
started=""
trap '[ -z "$started" ] || kill "$started" 2>/dev/null; rm -rf "$scratch"' EXIT
export HOME="$scratch/user" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export XDG_CACHE_HOME="$scratch/cache" TMPDIR="$scratch/tmp" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$TMPDIR"
export XDG_RUNTIME_DIR="$scratch/rt"$'\x1b[31m\rX'
runtime_shown="$scratch/rt<U+001B>[31m<U+000D>X"
mkdir -m 755 "$XDG_RUNTIME_DIR"
# odd FOLDER: the folder with a name in the code page between two in UTF-8.
odd="$scratch/jos"$'\xc3\xa9/\xff'
odd_shown="$scratch/jos"$'\xc3\xa9/\xc3\xbf'

# runtime WHAT FILE: the file holds the runtime folder's warning, its acting letters as their numbers.
runtime() {
  if ! grep -qF "runtime directory $runtime_shown" "$2"; then
    echo "$1 did not warn of the runtime folder as \"$runtime_shown\""
    status=1
  fi
  acting "$1" "$2"
}

# The game under another name, which names no title: it identifies its title by the name it runs under.
mkdir "$scratch/bin"
ln "$program" "$scratch/bin/notitle" 2>/dev/null || cp "$program" "$scratch/bin/notitle"
for i in "${!names[@]}"; do
  folder="$odd/${names[$i]}"
  mkdir -p "$folder"
  (cd "$folder" && timeout 120 "$scratch/bin/notitle" -T Valcresse.scn) >"$scratch/out.txt" 2>&1
  code=$?
  cat -v "$scratch/out.txt"
  said="Configuration Error: Cannot determine main program in this directory: $odd_shown/${shown[$i]}"
  if [ "$code" -ne 2 ]; then
    echo "the game ended with $code in a folder without it, not 2"
    status=1
  elif [ "$(tail -n 1 "$scratch/out.txt")" != "$said" ]; then
    echo "the last line is not \"$said\"" | cat -v
    status=1
  fi
  runtime "the game" "$scratch/out.txt"
done

# The editors ask in a box, which nobody answers here: each is ended once it has warned, or after a minute.
for editor in "${editors[@]}"; do
  (cd "$odd/${names[0]}" && exec "$editor") >"$scratch/out.txt" 2>&1 &
  started=$!
  deadline=$((SECONDS + 60))
  until grep -q "runtime directory" "$scratch/out.txt" || [ "$SECONDS" -ge "$deadline" ] ||
    ! kill -0 "$started" 2>/dev/null; do
    sleep 0.2
  done
  kill "$started" 2>/dev/null
  wait "$started" 2>/dev/null
  started=""
  cat -v "$scratch/out.txt"
  runtime "$(basename "$editor")" "$scratch/out.txt"
done

# A platform or a display named with such letters stops each program at its start: the window system says
# why, naming them by number.
for each in "$program" "${editors[@]}"; do
  for setting in QT_QPA_PLATFORM=$'of\x1b[31m\rX' DISPLAY=$':9\x1b[31m\rX'; do
    # The window system ends the program by abort: no core, and no word of the shell's on it.
    {
      (ulimit -c 0; cd "$odd/${names[0]}" &&
        exec env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$setting" timeout 60 "$each") >"$scratch/out.txt" 2>&1
    } 2>/dev/null
    cat -v "$scratch/out.txt"
    if ! grep -q "platform plugin" "$scratch/out.txt"; then
      echo "$(basename "$each") did not say why its platform did not start with ${setting%%=*} so named"
      status=1
    fi
    acting "$(basename "$each")" "$scratch/out.txt"
  done
done
exit $status
