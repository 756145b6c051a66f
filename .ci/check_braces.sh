#!/usr/bin/env bash
# Every if, for and while body of the project's own code stands in braces:
# clang-tidy's braces rule over every file the build compiles, with the
# headers they include.
#
#   .ci/check_braces.sh BUILD_FOLDER   (one configured with compile commands)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: check_braces.sh BUILD_FOLDER}
root=$(pwd)
if ! command -v run-clang-tidy-14 >/dev/null 2>&1; then
  echo "braces: run-clang-tidy-14 is missing (Debian package clang-tidy-14)" >&2
  exit 1
fi
found=$(run-clang-tidy-14 -p "$build" -quiet \
          -checks='-*,readability-braces-around-statements' \
          -header-filter="^$root/" "^$root/" 2>/dev/null |
        sed 's/\x1b\[[0-9;]*m//g' | grep -E '^/.*: warning:' | sort -u || true)
if [ -n "$found" ]; then
  echo "$found"
  echo "bodies without braces: $(echo "$found" | wc -l)" >&2
  exit 1
fi
echo "braces: every body braced"
