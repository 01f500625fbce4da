#!/usr/bin/env bash
# Checks the formatting of the C++ files and runs clang-tidy over them.
#
#   scripts/lint.sh [files or directories]
set -euo pipefail
source "$(dirname "$0")/common.sh"

require_packages clang-format clang-tidy
require_test_packages
configure checked

status=0
cpp_files "$@" | xargs -0 -r -n 16 -P "$jobs" clang-format --dry-run --Werror || status=1

# Headers are checked through the files that include them. The count of warnings that were
# suppressed in system headers is of no interest, and neither are the options meant for GCC.
cpp_files "$@" | sed -z '/\.hpp$/d' |
  xargs -0 -r -n 1 -P "$jobs" clang-tidy --quiet -p "$root/build/checked" \
    --extra-arg=-Wno-unused-command-line-argument 2>&1 |
  sed '/^[0-9]* warnings\? generated\.$/d' || status=1
exit "$status"
