# Shared by scripts/run and scripts/test: installs the Debian packages the build needs (and the optional
# ones given to qx_install_packages), quickly doing nothing when they are all present, and configures the
# build.
QX_PACKAGES=(g++ cmake ninja-build ccache pkg-config clang-format git libgtest-dev libgmock-dev libbenchmark-dev
             qt6-base-dev qt6-multimedia-dev libgl-dev
             # Qt's media player builds its pipelines from these elements and crashes without them.
             gstreamer1.0-plugins-base
             # The AVI demuxer and the JPEG decoder of the title's videos.
             gstreamer1.0-plugins-good
             # Fonts with Arial's metrics, which the panels' texts are laid out for.
             fonts-liberation)

# qx_install_packages [OPTIONAL...]: the packages the build needs and the optional ones given, installed
# as root or through a sudo that asks no password. Without either, a missing package the build needs
# stops the run (1) with a message naming it; missing optional ones are named once and the run goes on.
qx_install_packages() {
  local missing=() optional=() p
  for p in "${QX_PACKAGES[@]}"; do
    qx_installed "$p" || missing+=("$p")
  done
  for p in "$@"; do
    qx_installed "$p" || optional+=("$p")
  done
  [ $((${#missing[@]} + ${#optional[@]})) -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null || ! sudo -n true 2>/dev/null; then
      if [ ${#missing[@]} -gt 0 ]; then
        echo "Need root or sudo without a password to install ${missing[*]}, which the build needs" \
          "(as root: apt-get install ${missing[*]})" >&2
        return 1
      fi
      echo "Going on without ${optional[*]} (optional): installing it needs root or sudo without a password" >&2
      return 0
    fi
    sudo=(sudo -n)
  fi
  echo "Installing: ${missing[*]} ${optional[*]}"
  export DEBIAN_FRONTEND=noninteractive
  qx_apt "${sudo[@]}" update -q
  qx_apt "${sudo[@]}" install -y -q --no-install-recommends "${missing[@]}" "${optional[@]}"
}

# True when the package is installed.
qx_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# apt-get, waiting up to five minutes while another apt (an unattended upgrade, a second build) holds
# its lock: dpkg's lock through apt's own timeout, the lists' lock by trying again.
qx_apt() {
  local sudo=()
  [ "${1:-}" = sudo ] && sudo=("$1" "$2") && shift 2
  local deadline=$((SECONDS + 300)) status errors
  errors=$(mktemp)
  while true; do
    status=0
    "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=300 "$@" 2>"$errors" || status=$?
    cat "$errors" >&2
    if [ "$status" -eq 0 ] || [ "$SECONDS" -ge "$deadline" ] ||
       ! grep -qiE 'could not get lock|unable to (lock|acquire)' "$errors"; then
      rm -f "$errors"
      return "$status"
    fi
    echo "Another apt holds its lock; trying again in 10 s" >&2
    sleep 10
  done
}

# The number of jobs that build and that run tests: QX_JOBS when set, so that a shared or small machine
# keeps cores and memory for other work, else one per core. Fails for a value that is not a number of 1
# or more.
qx_jobs() {
  local jobs=${QX_JOBS:-$(nproc)}
  if ! [[ $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "QX_JOBS is the number of jobs that build and run tests, 1 or more: \"$jobs\" is not" >&2
    return 1
  fi
  printf '%s\n' "$jobs"
}

# qx_configure DIR [cmake options]
qx_configure() {
  local dir=$1
  shift
  cmake -S "$QX_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# Configures and builds everything: the programs, the tools, the tests and the benchmarks.
# qx_configure_and_build DIR [cmake options]
qx_configure_and_build() {
  local dir=$1 jobs
  shift
  jobs=$(qx_jobs) || return 1
  qx_configure "$dir" "$@"
  cmake --build "$dir" -j "$jobs"
}
