#!/usr/bin/env bash
# Builds and runs the tests.
#
#   scripts/test.sh [release | checked | debug | portable | threads] [options for ctest]
set -euo pipefail
source "$(dirname "$0")/common.sh"

preset=release
if (($# > 0)) && [[ $1 != -* ]]; then
  preset=$1
  shift
fi

require_test_packages
build "$preset"
cd "$root"
ctest --preset "$preset" --parallel "$jobs" "$@"
