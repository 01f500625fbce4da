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
  cmake --build "$root/build/$1" --parallel "$jobs" --target "${2:-all}"
}

# Lists the C++ files in or among the given paths, or in the whole repository, NUL-separated.
cpp_files() {
  (($# > 0)) || set -- "$root/src" "$root/tests"
  find "$@" \( -name '*.cpp' -o -name '*.hpp' \) -print0
}
