#!/usr/bin/env bash
# Names whose letters would act on a terminal (a carriage return, escape sequences that colour the terminal
# or set its title, the bell, backspace), and a long accented name, given to the game on its command line:
# the last line of the unattended run shows each acting letter as its number, as the box does, and nothing
# the game prints holds a byte that acts on a terminal but the line end and the tab.
#   terminal_names.sh ROOT BUILD PROGRAM
set -uo pipefail
root=$1 build=$2 program=$3
accented="$(printf 'Op\xc3\xa9ration \xc3\xa9t\xc3\xa9 \xe2\x82\xac %.0s' 1 2 3 4 5 6)fin.scn"
names=($'gone\r\x1b[31mred.scn' $'b\a\bc\x1b]0;t\x07.scn' "$accented")
shown=('gone<U+000D><U+001B>[31mred.scn' 'b<U+0007><U+0008>c<U+001B>]0;t<U+0007>.scn' "$accented")
status=0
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
exit $status
