# shellcheck shell=bash
# Sourced by the other scripts: finds the repository, installs what is missing, and builds.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=${PELMARIDON_JOBS:-$(getconf _NPROCESSORS_ONLN)}

# Installs those of the named Debian packages that are missing. On other systems the tools are
# taken to be there.
require_packages() {
  command -v dpkg-query >/dev/null || return 0
  local package missing=() as_root=()
  for package in "$@"; do
    if [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) != installed* ]]; then
      missing+=("$package")
    fi
  done
  ((${#missing[@]} > 0)) || return 0
  ((EUID == 0)) || as_root=(sudo)
  echo "Installing ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -qq -y --no-install-recommends "${missing[@]}"
}

# configure PRESET. PELMARIDON_WERROR=ON or OFF in the environment overrides the preset.
configure() {
  require_packages g++ cmake ninja-build
  cmake -S "$root" --preset "$1" --log-level=WARNING \
    ${PELMARIDON_WERROR:+"-DPELMARIDON_WERROR=$PELMARIDON_WERROR"} >/dev/null
}

# build PRESET [TARGET]
build() {
  configure "$1"
  (cd "$root" && cmake --build --preset "$1" --parallel "$jobs" ${2:+--target "$2"})
}

# What the status window needs to be built and to draw its text.
require_window_packages() {
  require_packages libfltk1.3-dev fonts-dejavu-core
}

# What all tests need to be built. Those of the window bring their own display, mouse and keyboard.
require_test_packages() {
  require_window_packages
  require_packages libgtest-dev libgmock-dev xvfb xdotool xclip
}

# check_case_argument "$@". Ends the script unless it was given one directory or nothing.
check_case_argument() {
  if (($# > 1)) || { (($# == 1)) && [[ ! -d $1 ]]; }; then
    echo "usage: $0 [case directory]" >&2
    exit 2
  fi
}

# run_case PROGRAM [DIRECTORY]. Builds a program and runs it there, or in a new copy of the example.
run_case() {
  local directory=${2:-} status=0
  build release "$1"
  if [[ -z $directory ]]; then
    mkdir -p "$root/runs"
    directory=$(mktemp -d "$root/runs/reservoir-XXXX")
    cp -R "$root/examples/reservoir/." "$directory"
  fi
  cd "$directory" || return
  "$root/build/release/$1" || status=$?
  echo "The results are in $PWD"
  return "$status"
}

# Lists the C++ files in or among the given paths, or in the whole repository, NUL-separated.
cpp_files() {
  (($# > 0)) || set -- "$root/src" "$root/tests"
  find "$@" \( -name '*.cpp' -o -name '*.hpp' \) -print0
}
