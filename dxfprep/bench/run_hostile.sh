#!/bin/sh
# Runs dxfprep on the drawings that once ran without end and reports how
# each run ended, its wall time and its peak memory (maximum resident set,
# from /usr/bin/time -v). Not a test: figures, not verdicts.
# Usage: run_hostile.sh PATH/TO/dxfprep [WORK_DIR]
set -u
prep=$1
work=${2:-/tmp/dxfprep-hostile}
here=$(dirname "$0")
make="python3 $here/make_hostile_drawing.py"
mkdir -p "$work"

measure() {  # measure NAME COMMAND...: one line of figures
  name=$1
  shift
  /usr/bin/time -v -o "$work/time" "$@" > /dev/null 2> "$work/errors"
  status=$?
  seconds=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time")
  kilobytes=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
  printf '%-34s %6s %10s %8s  %s\n' "$name" "$status" "$seconds" \
    "$((kilobytes / 1024))" "$(tail -n 1 "$work/errors" | cut -c 1-90)"
}

printf '%-34s %6s %10s %8s  %s\n' case status wall peak_MB "last message"
$make nested 20 10 "$work/nested-20x10.dxf"
measure "20 levels of 10 inserts" "$prep" "$work/nested-20x10.dxf" "$work/out.dxf"
$make nested 8 10 "$work/nested-8x10.dxf"
measure "8 levels of 10 (10^7, the bound)" "$prep" "$work/nested-8x10.dxf" "$work/out.dxf"
for ellipse in "1e7 1 3e-9" "1e7 1e7 3e-9" "5e9 1 1e-6" "5e9 5e9 1e-6"; do
  set -- $ellipse
  $make ellipse "$1" "$2" "$work/ellipse.dxf"
  measure "ellipse at $1, axis $2, tol $3" \
    "$prep" --tolerance "$3" "$work/ellipse.dxf" "$work/out.dxf"
done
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
measure "2 GiB line without a line feed" "$prep" "$work/long.fifo" "$work/out.dxf"
wait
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
