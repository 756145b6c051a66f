#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for the given time:
#   fuzz/run_fuzz.sh SECONDS [WORKERS [TARGET...]]
# TARGET is a name of fuzz/corpus/ (dxf, dxfprep_order, ...); all of them
# without one. New inputs go to build/fuzz/found-<target>/; the stored
# corpus is read, not changed. A finding is written to build/fuzz/ as
# <target>-crash-*, -leak-*, -timeout-* or -oom-*, and the run ends with
# status 1. With KEEP_GOING=1 each target runs on past its findings
# (libFuzzer's fork mode), keeping every one, as a long run wants.
set -euo pipefail
seconds=${1:?usage: run_fuzz.sh SECONDS [WORKERS [TARGET...]]}
workers=${2:-1}
shift $(($# < 2 ? $# : 2))
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
all=(dxf dialogue model dxfprep_drawing dxfprep_dat dxfprep_order
  dxfprep_kerf dxfprep_layers dxfprep_text dat2svg)
names=("$@")
[ ${#names[@]} -gt 0 ] || names=("${all[@]}")
targets=()
for name in "${names[@]}"; do
  targets+=("${name}_fuzzer")
done
CXX=clang++ cmake -S "$root" -B "$build" -DFUZZ=ON -DBUILD_COMPANIONS=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j8 --target "${targets[@]}" >/dev/null
status=0
for name in "${names[@]}"; do
  target="${name}_fuzzer"
  found="$build/found-$name"
  logs="$build/logs-$name"
  mkdir -p "$found" "$logs"
  rm -f "$logs"/fuzz-*.log
  # DAT files for dat2svg, drawings for all the others.
  dict="$root/fuzz/dxf.dict"
  [ "$name" != dat2svg ] || dict="$root/fuzz/dat.dict"
  if [ "${KEEP_GOING:-}" = 1 ]; then
    parallel=(-fork="$workers" -ignore_crashes=1 -ignore_timeouts=1
      -ignore_ooms=1)
  else
    parallel=(-jobs="$workers" -workers="$workers")
  fi
  echo "== $target for ${seconds}s with $workers worker(s)"
  (cd "$logs" && "$build/fuzz/$target" -max_total_time="$seconds" \
      -dict="$dict" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/$name-" -print_final_stats=1 \
      "${parallel[@]}" "$found" "$root/fuzz/corpus/$name") || status=1
  if [ "$workers" -gt 1 ]; then
    tail -n 12 "$logs"/fuzz-*.log 2>/dev/null |
      grep -E "stat::|DONE|ERROR|finding:" || true
  fi
done
exit $status
