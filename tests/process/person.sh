# Shared by the process tests that start the game as a person does, without a display or a sound server.
# qx_person_scratch: a new scratch folder in $scratch, with a profile, data, cache, temporary and runtime
# folder of its own, Qt drawing off screen and no sound server to reach (its socket would be in the empty
# runtime folder or at this address). At the end the game whose process id is in $game, if any, is ended
# and the folder removed (kept with KEEP_HOME=1).
qx_person_scratch() {
  scratch=$(mktemp -d)
  game=""
  trap qx_person_cleanup EXIT
  export HOME="$scratch/user" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
  export XDG_CACHE_HOME="$scratch/cache" TMPDIR="$scratch/tmp" QT_QPA_PLATFORM=offscreen
  export XDG_RUNTIME_DIR="$scratch/runtime" PULSE_SERVER="unix:$scratch/runtime/no-sound-server"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$TMPDIR" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

qx_person_cleanup() {
  [ -z "$game" ] || kill "$game" 2>/dev/null
  [ -n "${KEEP_HOME:-}" ] || rm -rf "$scratch"
}

# qx_side_choice_up LOGS: the A/I Selection Dialog is up in the game whose logs are in the folder LOGS: the
# game runs it modally after making it.
qx_side_choice_up() {
  awk '/entering ChooseDialog::ChooseDialog\(\)/ { made = 1 }
       made && /entering QtUiServices::RunModal\(\)/ { up = 1 }
       END { exit up ? 0 : 1 }' "$1"/*.log 2>/dev/null
}
