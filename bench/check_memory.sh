#!/usr/bin/env bash
# Checks that the converter runs in constant memory and linear time: converts
# generated drawings of 1 MB, 100 MB and 1 GB (console to /dev/null) and
# prints, for each, the peak resident memory and the time per megabyte.
# Not a timed test: it fails only when the peak memory of the sizes differs
# by more than a few pages, or the time per megabyte of the two large sizes
# by more than half.
#
#   bench/check_memory.sh [-n RUNS] [-s "SIZES"] [-p PAGES] [PATH/TO/dxf2dat]
#
# RUNS (default 3) runs per size, medians of times and peaks; PAGES (default 4)
# the allowed spread of peak memory in 4 KiB pages. $BENCH_DIR, $SEED and
# $GENERATOR as for run_benchmark.sh.

set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/bench_common.sh"

runs=3
sizes="1M 100M 1G"
pages=4
while getopts n:s:p: option; do
  case $option in
    n) runs=$OPTARG ;;
    s) sizes=$OPTARG ;;
    p) pages=$OPTARG ;;
    *) die "usage: check_memory.sh [-n RUNS] [-s SIZES] [-p PAGES] [dxf2dat]" ;;
  esac
done
shift $((OPTIND - 1))

require_gnu_time
converter=$(find_converter "${1:-}")
generator=$(find_generator "$converter")
enter_scratch_folder

# Sets peak_kib and us_per_mb for one size.
measure_size() {
  local name="m$1" round bytes start end
  local -a times peaks
  make_drawing "$generator" "$1" "$name.dxf"
  bytes=$(stat -c %s "$name.dxf")
  printf '%s\n%s\n' "$name" "$name" > memory-names.txt
  # Every run goes through GNU time: its few milliseconds of start-up are
  # nothing beside a large drawing, and a peak that still strays by some
  # pages now and then is outvoted by the median.
  for ((round = 0; round < runs; round++)); do
    rm -f "$name.dat"
    start=$EPOCHREALTIME
    peak_run memory-names.txt /dev/null "$converter"
    end=$EPOCHREALTIME
    times+=($((${end/./} - ${start/./})))
    peaks+=("$run_kib")
  done
  rm -f "$name.dat"
  peak_kib=$(median "${peaks[@]}")
  us_per_mb=$(($(median "${times[@]}") * 1000000 / bytes))
  awk -v size="$1" -v bytes="$bytes" -v kib="$peak_kib" -v per="$us_per_mb" \
    'BEGIN { printf "%-6s %10.1f %10d %12.2f\n", size, bytes / 1e6, kib,
             per / 1000 }'
  rm -f "$name.dxf" "$name.dat"
}

echo "dxf2dat: $converter; $runs runs per size; medians"
printf '%-6s %10s %10s %12s\n' size MB "peak KiB" "ms per MB"
all_peaks=() rates=()
for size in $sizes; do
  measure_size "$size"
  all_peaks+=("$peak_kib")
  rates+=("$us_per_mb")
done

status=0
low=$(printf '%s\n' "${all_peaks[@]}" | sort -n | head -n 1)
high=$(maximum "${all_peaks[@]}")
if ((high - low <= pages * 4)); then
  echo "memory: constant, peaks within $((high - low)) KiB"
else
  echo "memory: NOT constant, peaks differ by $((high - low)) KiB"
  status=1
fi
# The smallest size is dominated by start-up; the largest two show the rate.
if ((${#rates[@]} >= 2)); then
  first=${rates[-2]} last=${rates[-1]}
  if ((last * 2 <= first * 3 && first * 2 <= last * 3)); then
    echo "time: linear, $first and $last us per MB for the two largest"
  else
    echo "time: NOT linear, $first and $last us per MB for the two largest"
    status=1
  fi
fi
exit $status
