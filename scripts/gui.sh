#!/usr/bin/env bash
# Builds the model with its status window, and runs a case in it.
#
#   scripts/gui.sh              runs a copy of examples/reservoir under runs/
#   scripts/gui.sh DIRECTORY    runs the case in DIRECTORY, and writes the results there
set -euo pipefail
source "$(dirname "$0")/common.sh"

check_case_argument "$@"
require_window_packages
run_case pelmaridon_gui "$@"
