#!/bin/sh
# Times dxfprep --order on a generated sheet of parts, drawn in random order,
# and reports the length of the moves between the contours: in the
# drawing's own order, in nearest-neighbour order alone and after the
# improvement, with each step's time; then the whole run's wall time and
# peak memory with and without --order, with leads and with --kerf 0.2. Not a
# test: numbers, not verdicts.
# Usage: run_order_benchmark.sh BUILD_DIR [CONTOURS] [WORK_DIR]
#   BUILD_DIR is the build folder, configured with -DBUILD_BENCHMARKS=ON.
set -eu
build=$1
contours=${2:-100000}
work=${3:-/tmp/dxfprep-order-bench}
here=$(dirname "$0")
mkdir -p "$work"
python3 "$here/make_contour_drawing.py" "$contours" "$work/in.dxf"
"$build/dxfprep/dxfprep_order_bench" "$work/in.dxf"
echo
printf '%-36s %8s %8s  %s\n' run seconds peak_MB 'moves (report)'
for mode in plain --order --order=any-start "--order --lead-in 2" \
  "--order --lead-in-arc 2 --lead-out 1" "--kerf 0.2" "--kerf 0.2 --lead-in 2"; do
  options=
  [ "$mode" = plain ] || options=$mode
  # shellcheck disable=SC2086  # no option, or a few
  /usr/bin/time -f '%e %M' -o "$work/time" \
    "$build/dxfprep/dxfprep" $options "$work/in.dxf" "$work/out.dxf" \
    2> "$work/report"
  read -r seconds kilobytes < "$work/time"
  moves=$(sed -n 's/^dxfprep: moves between them: //p' "$work/report")
  printf '%-36s %8.2f %8.1f  %s\n' "$mode" "$seconds" \
    "$((kilobytes / 1000))" "${moves:--}"
done
