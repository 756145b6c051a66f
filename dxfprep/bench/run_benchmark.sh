#!/bin/sh
# Times dxfprep on generated drawings of growing size and reports wall time,
# peak memory (maximum resident set) and the size of the output, to show that
# time grows linearly with the output; then the same drawing into the DAT
# file in one run (dat_s, dat_MB) against preparing it and running the
# converter on it (two_step_s). Not a test: numbers, not verdicts.
# Usage: run_benchmark.sh PATH/TO/dxfprep [WORK_DIR [PATH/TO/dxf2dat]]
set -eu
prep=$1
work=${2:-/tmp/dxfprep-bench}
converter=${3:-$(dirname "$prep")/../dxf2dat}
here=$(dirname "$0")
mkdir -p "$work"
printf '%8s %10s %10s %10s %8s %9s %8s %8s %10s\n' count input_MB output_MB \
  vertices seconds peak_MB dat_s dat_MB two_step_s
for count in 2000 8000 32000; do
  python3 "$here/make_large_drawing.py" "$count" "$work/in.dxf"
  /usr/bin/time -f '%e %M' -o "$work/time" \
    "$prep" --quiet "$work/in.dxf" "$work/out.dxf"
  read -r seconds kilobytes < "$work/time"
  vertices=$(grep -c '^VERTEX$' "$work/out.dxf" || true)
  /usr/bin/time -f '%e %M' -o "$work/time" \
    "$prep" --quiet "$work/in.dxf" "$work/out.dat"
  read -r datSeconds datKilobytes < "$work/time"
  /usr/bin/time -f '%e' -o "$work/time" sh -c \
    "'$prep' --quiet '$work/in.dxf' '$work/two.dxf' &&
     cd '$work' && printf 'two\ntwo\n' | '$converter' > /dev/null"
  read -r twoSeconds < "$work/time"
  printf '%8d %10.1f %10.1f %10d %8.2f %9.1f %8.2f %8.1f %10.2f\n' "$count" \
    "$(($(stat -c %s "$work/in.dxf") / 1000))e-3" \
    "$(($(stat -c %s "$work/out.dxf") / 1000))e-3" \
    "$vertices" "$seconds" "$((kilobytes / 1000))" \
    "$datSeconds" "$((datKilobytes / 1000))" "$twoSeconds"
done
