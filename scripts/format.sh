#!/usr/bin/env bash
# Formats the C++ files in place.
#
#   scripts/format.sh [files or directories]
set -euo pipefail
source "$(dirname "$0")/common.sh"

require_packages clang-format
cpp_files "$@" | xargs -0 -r -n 16 -P "$jobs" clang-format -i
