#!/usr/bin/env bash
# Runs copies of cases, and prints the processor time that one active cell takes for one step.
#
#   scripts/bench.sh                 the examples, and the reservoir with 26 constituents on its
#                                    coarse grid and on a fine one (112 x 122 cells)
#   scripts/bench.sh DIRECTORY...    these cases; each must write a snapshot file
#   BENCH_CPU=N scripts/bench.sh     the runs pinned to processor N, which nothing else should use
set -euo pipefail
source "$(dirname "$0")/common.sh"

(($# > 0)) || set -- "$root"/examples/*/ "$root"/tests/data/reservoir-{quality,fine}
build release pelmaridon >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# statistic LABEL. A figure from the run statistics, with which every snapshot file ends.
statistic() {
  grep -ah "$1 *=" "$scratch"/case/* | awk 'END { print $NF }'
}

pin=()
[[ -z ${BENCH_CPU:-} ]] || pin=(taskset -c "$BENCH_CPU")

TIMEFORMAT='%U %S'
printf '%-24s %8s %8s %8s %17s\n' case cells steps seconds 'ns per cell-step'
for directory in "$@"; do
  rm -rf "$scratch/case"
  cp -R "$directory" "$scratch/case"
  { time (cd "$scratch/case" && "${pin[@]}" "$root/build/release/pelmaridon" >/dev/null 2>&3); } \
    3>&2 2>"$scratch/seconds"
  awk -v name="$(basename "$directory")" -v steps="$(statistic 'Total iterations')" \
    -v most="$(statistic 'Maximum active cells')" -v least="$(statistic 'Minimum active cells')" '{
      seconds = $1 + $2
      cells = (most + least) / 2
      printf "%-24s %8d %8d %8.2f %17.0f\n", name, cells, steps, seconds, 1e9 * seconds / cells / steps
    }' "$scratch/seconds"
done
