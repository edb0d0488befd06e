#!/usr/bin/env bash
# scripts/test as CI and a person run it, in a scratch copy of the tree: scripts/test and setup.sh as they
# are, and the set-up's tools (cmake, ctest, dpkg-query, sudo, apt-get) stood in for by commands that only
# note how they were called (stub_tools.sh): nothing is built and no test runs. QX_JOBS gives its build and
# its tests as many jobs, as does one per core when it is unset, with --sanitize too; a value that is no
# number of jobs is refused with 2 before anything is installed or built. The tests need no display.
# Without root or sudo a missing package the build needs stops it before the build.
#   test_script.sh ROOT
set -uo pipefail
root=$1
unset QX_JOBS QX_STUB_MISSING QX_STUB_UID DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$root/tests/process/stub_tools.sh"
notes="$scratch/notes.txt"
qx_stub_tools "$scratch/stubs" "$notes"
export PATH="$scratch/stubs:$PATH"
tree="$scratch/tree"
mkdir -p "$tree/scripts"
cp "$root/scripts/test" "$root/scripts/setup.sh" "$tree/scripts/"

status=0
# check WHAT CONDITION: notes a failure of the run described by WHAT when CONDITION (a command) fails.
check() {
  local what=$1
  shift
  if ! "$@"; then
    echo "$what: failed: $*"
    echo "  it said: $(cat "$scratch/out.txt")"
    echo "  it called: $(grep -v '^dpkg-query' "$notes" 2>/dev/null)"
    status=1
  fi
}

# run_test EXPECTED_CODE ARGUMENTS...: scripts/test ARGUMENTS, ending with EXPECTED_CODE within a minute.
run_test() {
  local expected=$1 code=0
  shift
  rm -f "$notes"
  timeout 60 "$tree/scripts/test" "$@" >"$scratch/out.txt" 2>&1 || code=$?
  check "scripts/test $* (QX_JOBS=${QX_JOBS-unset})" test "$code" = "$expected"
}

# ran LINE_PATTERN: a stood-in tool was called as the extended pattern says.
ran() { grep -qE -- "$1" "$notes" 2>/dev/null; }

for jobs in 3 1; do
  QX_JOBS=$jobs run_test 0
  check "QX_JOBS=$jobs: the build" ran "^cmake --build $tree/build -j $jobs( |$)"
  check "QX_JOBS=$jobs: the tests" ran "^ctest --test-dir $tree/build .*-j $jobs( |$)"
done
cores=$(nproc)
run_test 0
check "QX_JOBS unset: the build" ran "^cmake --build $tree/build -j $cores( |$)"
check "QX_JOBS unset: the tests" ran "^ctest --test-dir $tree/build .*-j $cores( |$)"
QX_JOBS=2 run_test 0 --sanitize
check "QX_JOBS=2 --sanitize: the build" ran "^cmake --build $tree/build-sanitize -j 2( |$)"
check "QX_JOBS=2 --sanitize: the tests" ran "^ctest --test-dir $tree/build-sanitize .*-j 2 .*-L "
for jobs in 0 two -1; do
  QX_JOBS=$jobs run_test 2
  check "QX_JOBS=$jobs: the refusal" grep -qF "QX_JOBS is the number of jobs" "$scratch/out.txt"
  check "QX_JOBS=$jobs: nothing ran" test ! -e "$notes"
done

# Without root, and with a sudo that asks for a password, a missing package the build needs is named and
# nothing is built.
QX_STUB_UID=1000 QX_STUB_MISSING=ninja-build run_test 1
check "ninja-build missing: the message" grep -qF "Need root or sudo without a password to install ninja-build" \
  "$scratch/out.txt"
check "ninja-build missing: nothing built" test -z "$(grep -E '^(cmake|ctest|apt-get)' "$notes")"
exit $status
