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
# and, with --check, records and ends that coincide (each took seconds to
# minutes, growing with the square of the count):
#   copies-L   200000 copies of one L record; copies-L2 400000 of them
#   copies-A   200000 copies of one A record; copies-C of one C record
#   no-length  200000 L records of no length at one point
#   crowds     200000 copies of a line whose ends lie in two crowds
#              0.000015 apart
#   packed     160000 open ends in pairs, packed closer than the gap
#   huge-C     a C record of radius 1e308, and huge-L an L record from
#              -1e308 to 1e308: must end with status 2 at once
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
# copies COUNT FIELDS: COUNT records of the same fields, numbered as the
# converter numbers them.
copies() {
  awk -v count="$1" -v fields="$2" 'BEGIN {
    for (i = 0; i < count; i++) {
      n = i % 65536 + 1; if (n > 32767) n -= 65536
      printf "%s%3d=%s\r\n", substr(fields, 1, 1), n, substr(fields, 2)
    }
  }'
}
copies 200000 'L   10.00000,   20.00000,   30.00000,   40.00000' > copies-L.dat
copies 400000 'L   10.00000,   20.00000,   30.00000,   40.00000' > copies-L2.dat
copies 200000 'A    0.00000,    0.00000,   10.00000,    0.00000,    0.00000,   10.00000,N' > copies-A.dat
copies 200000 'C    5.00000,    5.00000,    2.00000' > copies-C.dat
copies 200000 'L    5.00000,    5.00000,    5.00000,    5.00000' > no-length.dat
copies 200000 'L    0.00000,    0.00000,    0.000015,    0.00000' > crowds.dat
awk 'BEGIN {
  for (a = 0; a < 200; a++) for (b = 0; b < 400; b++) for (k = 0; k < 2; k++) {
    n = i++ % 65536 + 1; if (n > 32767) n -= 65536
    printf "L%3d=%11.5f,%11.5f,%11.5f,%11.5f\r\n", n, (5 * a + 2 * k) / 1e5,
      3 * b / 1e5, 1000 + 2 * a + k, 1000 + b
  }
}' > packed.dat
printf 'C  1=    0.00000,    0.00000,1e308\r\n' > huge-C.dat
printf 'L  1=-1e308,    0.00000,1e308,    0.00000\r\n' > huge-L.dat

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
for name in copies-L copies-L2 copies-A copies-C no-length crowds packed \
  huge-C huge-L; do
  measure "$name" --check "$name.dat" -
done
