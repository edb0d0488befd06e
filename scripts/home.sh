# Shared by scripts/run and the tests that start the programs: assembles a title's home folder from
# the text data, the generated media and the built programs, with writable Logs and Saves.
# qx_assemble_home ROOT BUILD HOME [link]
# With link, the generated media and manuals are linked file by file rather than copied: the tests build
# many homes at once, and the programs only read those files.
qx_assemble_home() {
  local root=$1 build=$2 home=$3 how=(-r)
  [ "${4:-}" = link ] && how=(-r -s)
  build=$(cd "$build" && pwd)
  mkdir -p "$home/Logs" "$home/Saves"
  # Only files that are missing or older than the tree's: a scenario or parameter file saved there by an
  # editor stays until its source in data/morvane/ changes.
  cp -r -u "$root/data/morvane/." "$home/"
  # The generated media (pictures, sounds, videos), drawn by mkmedia at build time.
  if [ -d "$build/media" ]; then
    cp "${how[@]}" "$build/media/." "$home/"
    rm -f "$home/media.stamp"
  fi
  # The manuals, when the build made them.
  if [ -d "$build/manuals" ]; then
    mkdir -p "$home/Manuals"
    cp "${how[@]}" "$build/manuals/." "$home/Manuals/"
  fi
  local program_name candidate
  for program_name in morvane qxedit qxparam qxsub; do
    for candidate in "$build/tvk/$program_name" "$build/edit/$program_name" "$build/$program_name/$program_name"; do
      if [ -x "$candidate" ]; then
        ln -sf "$candidate" "$home/$program_name"
      fi
    done
  done
}
