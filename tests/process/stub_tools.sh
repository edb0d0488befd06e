# Shared by the process tests of scripts/run and scripts/test: commands that stand in for the set-up's
# tools in a folder put first on PATH, so that the scripts run as a person runs them and install,
# configure, build and test nothing. Each call of one is a line "TOOL ARGUMENTS..." in a notes file.
#   cmake, ctest: noted; ctest then says that its tests passed.
#   dpkg-query: noted; every package is installed but those named in QX_STUB_MISSING (blank separated).
#   id: "id -u" gives QX_STUB_UID when it is set; anything else is the real id's.
#   sudo: noted; refuses as a sudo that asks for a password refuses a run without a terminal.
#   apt-get: noted; fails.
# qx_stub_tools FOLDER NOTES
qx_stub_tools() {
  local folder=$1 notes=$2 real_id tool
  real_id=$(command -v id)
  mkdir -p "$folder"
  for tool in cmake ctest dpkg-query sudo apt-get; do
    printf '#!/usr/bin/env bash\nprintf "%%s\\n" "%s $*" >>"%s"\n' "$tool" "$notes" >"$folder/$tool"
  done
  cat >>"$folder/ctest" <<'EOF'
echo "100% tests passed, 0 tests failed out of 1"
EOF
  cat >>"$folder/dpkg-query" <<'EOF'
package=${!#}
[[ " ${QX_STUB_MISSING:-} " == *" $package "* ]] && exit 1
printf 'install ok installed'
EOF
  cat >>"$folder/sudo" <<'EOF'
echo "sudo: a password is required" >&2
exit 1
EOF
  echo "exit 100" >>"$folder/apt-get"
  cat >"$folder/id" <<EOF
#!/usr/bin/env bash
if [ "\${1:-}" = -u ] && [ -n "\${QX_STUB_UID:-}" ]; then
  echo "\$QX_STUB_UID"
else
  exec "$real_id" "\$@"
fi
EOF
  chmod +x "$folder"/*
}
