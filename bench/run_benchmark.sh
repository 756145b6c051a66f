#!/usr/bin/env bash
# Times the converter on generated drawings against `cat` and `wc -l` on the
# same file, the commands run in turn so that all see the same machine state.
#
#   bench/run_benchmark.sh [-n RUNS] [-s "SIZES"] [PATH/TO/dxf2dat]
#
# RUNS defaults to 5, SIZES to "200M 1G" (generate_drawing sizes). The
# drawings go to $BENCH_DIR (default /tmp/dxf2dat-bench), made with seed
# $SEED (default 1) by $GENERATOR (default: beside dxf2dat in bench/).
# Prints, per file and command, the median wall time, MB/s (10^6 bytes),
# the peak resident memory (GNU time, one further run) and the ratio of the
# median to that of `wc -l`.

set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/bench_common.sh"

runs=5
sizes="200M 1G"
while getopts n:s: option; do
  case $option in
    n) runs=$OPTARG ;;
    s) sizes=$OPTARG ;;
    *) die "usage: run_benchmark.sh [-n RUNS] [-s SIZES] [dxf2dat]" ;;
  esac
done
shift $((OPTIND - 1))

require_gnu_time
converter=$(find_converter "${1:-}")
generator=$(find_generator "$converter")
enter_scratch_folder

labels=("cat > /dev/null" "wc -l" "dxf2dat, console > /dev/null"
        "dxf2dat, console > file")

# run_one HOW INDEX NAME: one run of command INDEX on NAME.dxf, through
# time_run or peak_run (HOW).
run_one() {
  local how=$1 name=$3
  case $2 in
    0) "$how" /dev/null /dev/null cat "$name.dxf" ;;
    1) "$how" /dev/null /dev/null wc -l "$name.dxf" ;;
    2 | 3)
      rm -f "$name.dat" console.txt
      printf '%s\n%s\n' "$name" "$name" > names.txt
      if (($2 == 2)); then
        "$how" names.txt /dev/null "$converter"
      else
        "$how" names.txt console.txt "$converter"
      fi
      ;;
  esac
}

# The console copy must hold the records of the DAT file, after the dialogue.
check_console_copy() {
  local dat_bytes
  dat_bytes=$(stat -c %s "$1.dat")
  ((dat_bytes > 0)) || die "$1.dat is empty"
  cmp -s "$1.dat" <(tail -c "$dat_bytes" console.txt) ||
    die "the console copy differs from $1.dat"
}

benchmark_size() {
  local size=$1 name="d$1" round index bytes
  local -a times_0 times_1 times_2 times_3 peaks
  make_drawing "$generator" "$size" "$name.dxf"
  bytes=$(stat -c %s "$name.dxf")
  for ((round = 0; round < runs; round++)); do
    for index in 0 1 2 3; do
      run_one time_run "$index" "$name"
      eval "times_$index+=($run_us)"
    done
  done
  # Peak memory does not change from run to run; one run apiece tells it.
  for index in 0 1 2 3; do
    run_one peak_run "$index" "$name"
    peaks+=("$run_kib")
  done
  check_console_copy "$name"
  local wc_us times median_us
  wc_us=$(median "${times_1[@]}")
  for index in 0 1 2 3; do
    eval "times=(\"\${times_$index[@]}\")"
    median_us=$(median "${times[@]}")
    awk -v size="$size" -v bytes="$bytes" -v what="${labels[index]}" \
      -v us="$median_us" -v kib="${peaks[index]}" -v wc="$wc_us" \
      'BEGIN { printf "%-6s %8.1f  %-30s %9.3f %9.0f %10d %9.1f\n",
               size, bytes / 1e6, what, us / 1e6, bytes / us, kib, us / wc }'
  done
  rm -f "$name.dxf" "$name.dat" console.txt
}

echo "dxf2dat: $converter; $runs runs of each, in turn; medians"
printf '%-6s %8s  %-30s %9s %9s %10s %9s\n' size MB command "median s" \
  "MB/s" "peak KiB" "x wc -l"
for size in $sizes; do
  benchmark_size "$size"
done
