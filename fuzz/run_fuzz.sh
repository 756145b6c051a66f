#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for the given time:
#   fuzz/run_fuzz.sh SECONDS [WORKERS]
# New inputs go to build/fuzz/found-<target>/; the stored corpus is read, not
# changed. Crashes are written to build/fuzz/ as crash-*, leak-*, timeout-*.
set -euo pipefail
seconds=${1:?usage: run_fuzz.sh SECONDS [WORKERS]}
workers=${2:-1}
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
CXX=clang++ cmake -S "$root" -B "$build" -DFUZZ=ON -DBUILD_COMPANIONS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j8 --target dxf_fuzzer dialogue_fuzzer model_fuzzer \
  >/dev/null
status=0
for target in dxf_fuzzer dialogue_fuzzer model_fuzzer; do
  found="$build/found-$target"
  mkdir -p "$found"
  corpus="$root/fuzz/corpus/${target%_fuzzer}"
  echo "== $target for ${seconds}s with $workers worker(s)"
  (cd "$build" && "$build/fuzz/$target" -max_total_time="$seconds" \
      -dict="$root/fuzz/dxf.dict" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -jobs="$workers" -workers="$workers" \
      "$found" "$corpus") || status=1
  if [ "$workers" -gt 1 ]; then
    tail -n 12 "$build"/fuzz-*.log 2>/dev/null | grep -E "stat::|DONE|ERROR" || true
  fi
done
exit $status
