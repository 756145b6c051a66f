#!/usr/bin/env bash
# Times dat2svg and measures its peak memory on large and hostile inputs:
#   generated  a 1 GB DAT file of the benchmark drawing (bench's generator,
#              converted by dxf2dat): lines, arcs, circles, polylines, and
#              many open ends, as a real drawing has
#   squares    a 1 GB DAT file of closed squares: no open end, so every
#              record is compared for doubles
#   piped      the generated file on standard input (copied aside first)
#   empty      10 million empty lines, each reported as no record
#   zeros      a link to /dev/zero: must end with an error at once
# The pictures and messages go into pipes to wc, never to a device; the
# figures are dat2svg's own (wall time, peak resident memory, status).
#
#   dat2svg/bench/run_benchmark.sh [BUILD_DIR]     (default build/release)
#
# Needs GNU time (/usr/bin/time), awk and 8 GB free under $BENCH_DIR
# (default /tmp); the folder it makes there is removed at the end.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build/release}
dat2svg=$build/dat2svg/dat2svg
for program in "$dat2svg" "$build/dxf2dat" "$build/bench/generate_drawing"; do
  [ -x "$program" ] || { echo "run_benchmark: $program not built" >&2; exit 1; }
done
work=$(mktemp -d "${BENCH_DIR:-/tmp}/dat2svg-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

echo "making the inputs in $work"
"$build/bench/generate_drawing" --size 2030M generated.dxf
printf 'generated\ngenerated\n' | "$build/dxf2dat" 2>&1 | wc -c > console.txt
rm -f generated.dxf
awk 'BEGIN {
  for (i = 0; i < 4200000; i++) {
    x = (i % 2000) * 20; y = int(i / 2000) * 20
    for (k = 0; k < 4; k++) {
      x1 = x + (k == 1 || k == 2) * 10; y1 = y + (k >= 2) * 10
      x2 = x + (k == 0 || k == 1) * 10; y2 = y + (k == 1 || k == 2) * 10
      n = (4 * i + k) % 65536 + 1; if (n > 32767) n -= 65536
      printf "L%3d=%11.5f,%11.5f,%11.5f,%11.5f\r\n", n, x1, y1, x2, y2
    }
  }
}' > squares.dat
awk 'BEGIN { for (i = 0; i < 10000000; i++) print "" }' > empty.dat
ln -s /dev/zero zeros.dat

# measure NAME ARGUMENTS...: dat2svg's wall time, peak memory and status;
# the picture is counted by wc, the messages kept for the summary.
measure() {
  local name=$1
  shift
  # The status is dat2svg's, reported by time; the pipe's is wc's.
  /usr/bin/time -f "%e %M %x" -o time.txt "$dat2svg" "$@" 2> messages.txt |
    wc -c > bytes.txt || true
  # GNU time puts a line of its own before the figures when the status
  # is not 0.
  read -r seconds kilobytes status < <(tail -n 1 time.txt)
  printf '%-10s %8s s %7s MiB  status %s  %11s bytes of picture\n' \
    "$name" "$seconds" "$((kilobytes / 1024))" "$status" "$(cat bytes.txt)"
  grep -v ':[0-9]*: ' messages.txt | sed 's/^/           /' || true
  rm -f messages.txt
}

for file in generated.dat squares.dat empty.dat; do
  printf '%-14s %12d bytes %10d lines\n' "$file" "$(stat -c %s "$file")" \
    "$(wc -l < "$file")"
done
echo
measure generated generated.dat -
measure squares squares.dat -
cat generated.dat | measure piped - -
measure empty empty.dat -
measure zeros zeros.dat out.svg
