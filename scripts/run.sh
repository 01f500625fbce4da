#!/usr/bin/env bash
# Builds the model and runs a case.
#
#   scripts/run.sh              runs a copy of examples/reservoir under runs/
#   scripts/run.sh DIRECTORY    runs the case in DIRECTORY, and writes the results there
set -euo pipefail
source "$(dirname "$0")/common.sh"

check_case_argument "$@"
run_case pelmaridon "$@"
