#!/usr/bin/env bash
# Looks for inputs that crash the program, or let it end with results that are not finite.
#
#   scripts/fuzz.sh READER [seconds]     libFuzzer on the setup, series or restart readers
#   scripts/fuzz.sh damage [arguments]   whole runs of a damaged case, under the sanitizers
set -euo pipefail
source "$(dirname "$0")/common.sh"

require_packages libgtest-dev libgmock-dev
reader=${1:?name a reader, or say "damage"}
shift
if [[ $reader == damage ]]; then
  build debug damage_campaign >&2
  exec "$root/build/debug/tests/fuzz/damage_campaign" "$@"
fi

require_packages clang libclang-rt-dev
build fuzz "${reader}_fuzzer"
corpus=$root/build/fuzz/corpus/$reader
mkdir -p "$corpus"

# seed FILE... Makes a first input of every test case: these of its files, with form feeds between.
seed() {
  local case file
  for case in "$root"/tests/data/*; do
    for file in "$@"; do
      [[ ! -f $case/$file ]] || head -n "$most_lines" "$case/$file"
      printf '\f'
    done >"$corpus/$(basename "$case")"
  done
}

most_lines=70
case $reader in
  setup) most_lines=9999 seed hm_con.npt HM_con_anc.npt graph.npt geometry_{1,2,3}.npt ;;
  series)
    seed meteorological_1.npt branch_inflow_concentration_1.npt branch_outflow_1.npt shade.npt \
      wind_sheltering.npt {vertical,longitudinal}_profile_1.npt \
      hm_{selective,aerate,habitat,envirprf}.npt
    ;;
esac

"$root/build/fuzz/tests/fuzz/${reader}_fuzzer" "$corpus" -max_total_time="${1:-60}" -timeout=20 \
  -len_control=0 -artifact_prefix="$root/build/fuzz/"
