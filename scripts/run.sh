#!/usr/bin/env bash
# Builds the model and runs a case.
#
#   scripts/run.sh              runs a copy of examples/reservoir under runs/
#   scripts/run.sh DIRECTORY    runs the case in DIRECTORY, and writes the results there
set -euo pipefail
source "$(dirname "$0")/common.sh"

if (($# > 1)) || { (($# == 1)) && [[ ! -d $1 ]]; }; then
  echo "usage: $0 [case directory]" >&2
  exit 2
fi

build release pelmaridon

if (($# == 1)); then
  case_directory=$1
else
  mkdir -p "$root/runs"
  case_directory=$(mktemp -d "$root/runs/reservoir-XXXX")
  cp -R "$root/examples/reservoir/." "$case_directory"
fi

cd "$case_directory"
status=0
"$root/build/release/pelmaridon" || status=$?
echo "The results are in $PWD"
exit "$status"
