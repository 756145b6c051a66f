#!/usr/bin/env bash
# Times the converter on generated drawings against `cat` and `wc -l` on the
# same file, the commands run in turn so that all see the same machine state.
#
#   bench/run_benchmark.sh [-n RUNS] [-s "SIZES"] [-k "KINDS"] [-d]
#                          [PATH/TO/dxf2dat...]
#
# RUNS defaults to 5, SIZES to "200M 1G" (generate_drawing sizes), KINDS to
# "cad dense": drawings as CAD programs write them (generate_drawing --cad)
# and dense ones (LINE, ARC, CIRCLE and POLYLINE only); "mixed" is the
# generator's plain kind, and -d stands for -k dense. The drawings of all
# kinds of one size are timed in the same rounds, as are several
# converters, such as the builds of two commits; the first one's folder
# holds the generator. The drawings go to $BENCH_DIR (default
# /tmp/dxf2dat-bench), made with seed $SEED (default 1) by $GENERATOR
# (default: beside the first dxf2dat in bench/). Prints, per file and
# command, the median wall time, MB/s (10^6 bytes), the peak resident memory
# (GNU time, one further run) and the ratio of the median to that of
# `wc -l`.

set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/bench_common.sh"

runs=5
sizes="200M 1G"
kinds="cad dense"
while getopts n:s:k:d option; do
  case $option in
    n) runs=$OPTARG ;;
    s) sizes=$OPTARG ;;
    k) kinds=$OPTARG ;;
    d) kinds=dense ;;
    *) die "usage: run_benchmark.sh [-n RUNS] [-s SIZES] [-k KINDS] [-d] [dxf2dat...]" ;;
  esac
done
shift $((OPTIND - 1))

require_gnu_time
converters=()
if (($# == 0)); then
  converters=("$(find_converter "")")
fi
for path in "$@"; do
  converters+=("$(find_converter "$path")")
done
generator=$(find_generator "${converters[0]}")
enter_scratch_folder

# Commands 0 and 1 are cat and wc -l; then two per converter: console to
# /dev/null, console to a file.
labels=("cat > /dev/null" "wc -l")
for converter in "${converters[@]}"; do
  short=${converter%/dxf2dat}
  # The last 24 characters of the folder; a shorter name stays whole (a
  # longer offset than the text would leave nothing).
  ((${#short} > 24)) && short=${short: -24}
  labels+=("$short, con > null" "$short, con > file")
done
commands=${#labels[@]}

# run_one HOW INDEX NAME: one run of command INDEX on NAME.dxf, through
# time_run or peak_run (HOW).
run_one() {
  local how=$1 index=$2 name=$3
  case $index in
    0) "$how" /dev/null /dev/null cat "$name.dxf" ;;
    1) "$how" /dev/null /dev/null wc -l "$name.dxf" ;;
    *)
      local converter=${converters[(index - 2) / 2]}
      rm -f "$name.dat" console.txt
      printf '%s\n%s\n' "$name" "$name" > names.txt
      if ((index % 2 == 0)); then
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

# Times every command on the drawings of every kind of one size, the kinds
# and commands in turn within each round.
benchmark_size() {
  local size=$1 kind name round index bytes
  local -A times peaks sizes
  for kind in $kinds; do
    name="d$size-$kind"
    make_drawing "$generator" "$size" "$name.dxf" "$kind"
    sizes[$kind]=$(stat -c %s "$name.dxf")
  done
  for ((round = 0; round < runs; round++)); do
    for kind in $kinds; do
      for ((index = 0; index < commands; index++)); do
        run_one time_run "$index" "d$size-$kind"
        times[$kind.$index]+="$run_us "
      done
    done
  done
  # Peak memory does not change from run to run; one run apiece tells it.
  for kind in $kinds; do
    for ((index = 0; index < commands; index++)); do
      run_one peak_run "$index" "d$size-$kind"
      peaks[$kind.$index]=$run_kib
      ((index % 2 == 1 && index > 1)) && check_console_copy "d$size-$kind"
    done
  done
  local wc_us median_us
  for kind in $kinds; do
    bytes=${sizes[$kind]}
    # shellcheck disable=SC2086
    wc_us=$(median ${times[$kind.1]})
    for ((index = 0; index < commands; index++)); do
      # shellcheck disable=SC2086
      median_us=$(median ${times[$kind.$index]})
      awk -v size="$size" -v kind="$kind" -v bytes="$bytes" \
        -v what="${labels[index]}" -v us="$median_us" \
        -v kib="${peaks[$kind.$index]}" -v wc="$wc_us" \
        -v all="${times[$kind.$index]}" \
        'BEGIN { n = split(all, t, " "); lo = t[1]; hi = t[1];
                 for (i = 2; i <= n; i++) { if (t[i] < lo) lo = t[i];
                                            if (t[i] > hi) hi = t[i] }
                 printf "%-6s %-5s %8.1f  %-38s %9.3f %6.3f-%6.3f %7.0f %9d %7.1f\n",
                 size, kind, bytes / 1e6, what, us / 1e6, lo / 1e6, hi / 1e6,
                 bytes / us, kib, us / wc }'
    done
    rm -f "d$size-$kind.dxf" "d$size-$kind.dat"
  done
  rm -f console.txt
}

echo "dxf2dat: ${converters[*]}; $runs runs of each, in turn; medians"
echo "drawing kinds: $kinds (cad: as CAD programs write them; dense: LINE, ARC, CIRCLE and POLYLINE only)"
printf '%-6s %-5s %8s  %-38s %9s %13s %7s %9s %7s\n' size kind MB command \
  "median s" "range s" "MB/s" "peak KiB" "x wc -l"
for size in $sizes; do
  benchmark_size "$size"
done
