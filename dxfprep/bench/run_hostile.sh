#!/bin/sh
# Runs dxfprep on the drawings that once ran without end, took long or
# wrote what cannot be read back, and reports how each run ended, its wall
# time, its peak memory (maximum resident set, from /usr/bin/time -v), the
# size of what it left and whether that holds inf or nan. A run is stopped
# after LIMIT seconds (status 124). Not a test: figures, not verdicts.
# Usage: run_hostile.sh PATH/TO/dxfprep [WORK_DIR [LIMIT]]
set -u
prep=$1
work=${2:-/tmp/dxfprep-hostile}
limit=${3:-60}
here=$(dirname "$0")
make="python3 $here/make_hostile_drawing.py"
mkdir -p "$work"

measure() {  # measure NAME OUTPUT COMMAND...: one line of figures
  name=$1
  output=$2
  shift 2
  rm -f "$output"
  /usr/bin/time -v -o "$work/time" timeout "$limit" "$@" > /dev/null \
    2> "$work/errors"
  status=$?
  seconds=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time")
  kilobytes=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
  bytes=$(stat -c %s "$output" 2> /dev/null || echo 0)
  # An output that holds a number that is not one cannot be read again.
  unreadable=no
  if grep -q -x -i -E -- '-?(inf|nan)' "$output" 2> /dev/null; then
    unreadable=yes
  fi
  printf '%-38s %6s %10s %8s %9s %4s  %s\n' "$name" "$status" "$seconds" \
    "$((kilobytes / 1024))" "$((bytes / 1000))" "$unreadable" \
    "$(tail -n 1 "$work/errors" | cut -c 1-90)"
  rm -f "$output"
}

printf '%-38s %6s %10s %8s %9s %4s  %s\n' case status wall peak_MB out_KB inf \
  "last message"
$make nested 20 10 "$work/nested-20x10.dxf"
measure "20 levels of 10 inserts" "$work/out.dxf" \
  "$prep" "$work/nested-20x10.dxf" "$work/out.dxf"
$make nested 8 10 "$work/nested-8x10.dxf"
measure "8 levels of 10 (10^7, the bound)" "$work/out.dxf" \
  "$prep" "$work/nested-8x10.dxf" "$work/out.dxf"
for ellipse in "1e7 1 3e-9" "1e7 1e7 3e-9" "5e9 1 1e-6" "5e9 5e9 1e-6"; do
  set -- $ellipse
  $make ellipse "$1" "$2" "$work/ellipse.dxf"
  measure "ellipse at $1, axis $2, tol $3" "$work/out.dxf" \
    "$prep" --tolerance "$3" "$work/ellipse.dxf" "$work/out.dxf"
done
measure "  the same, --max-segments 200000" "$work/out.dxf" "$prep" \
  --max-segments 200000 --tolerance 1e-6 "$work/ellipse.dxf" "$work/out.dxf"

# An ELLIPSE whose start parameter is 1e17 and end 0, in every mode.
$make far-ellipse 1e17 0 "$work/far-ellipse.dxf"
measure "ellipse from 1e17 to 0" "$work/out.dxf" \
  "$prep" "$work/far-ellipse.dxf" "$work/out.dxf"
measure "  the same, DAT file" "$work/out.dat" \
  "$prep" "$work/far-ellipse.dxf" "$work/out.dat"
measure "  the same, --order" "$work/out.dxf" \
  "$prep" --order "$work/far-ellipse.dxf" "$work/out.dxf"
measure "  the same, --list-layers" "$work/none" \
  "$prep" --list-layers "$work/far-ellipse.dxf"

# Numbers that overflow in dxfprep's own arithmetic.
$make scaled-insert 1e308 "$work/scaled-insert.dxf"
measure "INSERT scaled by 1e308" "$work/out.dxf" \
  "$prep" "$work/scaled-insert.dxf" "$work/out.dxf"
measure "  the same, DAT file" "$work/out.dat" \
  "$prep" "$work/scaled-insert.dxf" "$work/out.dat"
$make line 1.5e308 1e308 "$work/far-line.dxf"
measure "--scale 10, line to 1.5e308" "$work/out.dxf" \
  "$prep" --scale 10 "$work/far-line.dxf" "$work/out.dxf"
measure "  the same, DAT file" "$work/out.dat" \
  "$prep" --scale 10 "$work/far-line.dxf" "$work/out.dat"

# Splines far out, whose tolerance is raised to the floor of the doubles.
$make splines 1 1e21 "$work/spline.dxf"
measure "1 spline near 1e20 ($(stat -c %s "$work/spline.dxf") bytes)" \
  "$work/out.dxf" "$prep" "$work/spline.dxf" "$work/out.dxf"
$make splines 40 1e21 "$work/splines.dxf"
measure "40 splines near 1e20 ($(stat -c %s "$work/splines.dxf") bytes)" \
  "$work/out.dxf" "$prep" "$work/splines.dxf" "$work/out.dxf"
# The most the default bound lets through: 10 KB of ellipses each just
# within it (9,452 segments at the default tolerance).
$make ellipses 10240 1e8 0.1 "$work/ellipses.dxf"
measure "10 KB of ellipses just within the bound" "$work/out.dxf" \
  "$prep" "$work/ellipses.dxf" "$work/out.dxf"
measure "  the same, DAT file" "$work/out.dat" \
  "$prep" "$work/ellipses.dxf" "$work/out.dat"

# The work of one spline: each point costs the square of its degree, and
# each piece between knots is at least a segment.
for spline in "999 1000" "25 1000" "25 300000"; do
  set -- $spline
  $make spline "$1" "$2" "$work/spline-degree.dxf"
  measure "spline of degree $1, $2 points ($(stat -c %s "$work/spline-degree.dxf") B)" \
    "$work/out.dxf" "$prep" "$work/spline-degree.dxf" "$work/out.dxf"
done
# Counts whose product overflows: a mesh of 2^32 x 2^32 vertices that holds
# four.
$make mesh 4294967296 4294967296 "$work/mesh.dxf"
measure "mesh of 2^32 x 2^32, four vertices" "$work/out.dxf" \
  "$prep" "$work/mesh.dxf" "$work/out.dxf"
# A length the listing cannot hold.
measure "--list-layers, line to 1.5e308" "$work/none" \
  "$prep" --list-layers "$work/far-line.dxf"

$make fan 20000 "$work/fan.dxf"
measure "--order: 20,000 lines sharing an end" \
  "$prep" --order "$work/fan.dxf" "$work/out.dxf"
for pile in "line 200 100 0" "line 1000 1000 0" "line 1000 1000 2" \
  "circle 300 300 0"; do
  set -- $pile
  $make pile "$1" "$2" "$3" "$4" "$work/pile.dxf"
  measure "--order: $2 x $3 ${1}s, spacing $4" \
    "$prep" --order "$work/pile.dxf" "$work/out.dxf"
done
rm -f "$work/long.fifo"
mkfifo "$work/long.fifo"
$make long-line 2147483648 - > "$work/long.fifo" 2> /dev/null &
measure "2 GiB line without a line feed" "$work/out.dxf" \
  "$prep" "$work/long.fifo" "$work/out.dxf"
wait
rm -f "$work/long.fifo"
$make fan 20000 "$work/fan.dxf"
measure "--order: 20,000 lines sharing an end" \
  "$prep" --order "$work/fan.dxf" "$work/out.dxf"
for pile in "line 200 100 0" "line 1000 1000 0" "line 1000 1000 2" \
  "circle 300 300 0"; do
  set -- $pile
  $make pile "$1" "$2" "$3" "$4" "$work/pile.dxf"
  measure "--order: $2 x $3 ${1}s, spacing $4" \
    "$prep" --order "$work/pile.dxf" "$work/out.dxf"
done
rm -f "$work/long.fifo" "$work/out.dxf"
