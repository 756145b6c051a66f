#!/usr/bin/env bash
# Seeds the corpora of dxfprep's and dat2svg's fuzz targets, then
# minimises each (fuzz/merge_corpus.sh). dxfprep's targets start from the
# drawings of dxfprep's and the converter's cases, the examples and a few
# small generated drawings; dat2svg's from the DAT files of its cases and
# drawings, of the converter's cases, and of the generated drawings made
# by dxfprep. A seed longer than the fuzzers' longest input is cut at a
# line end. Builds the libFuzzer build of build/fuzz as run_fuzz.sh does.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
longest=8192
CXX=clang++ cmake -S "$root" -B "$build" -DFUZZ=ON -DBUILD_COMPANIONS=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j8 --target dxfprep_drawing_fuzzer dxfprep_dat_fuzzer \
  dxfprep_order_fuzzer dxfprep_kerf_fuzzer dxfprep_layers_fuzzer dxfprep_text_fuzzer \
  dat2svg_fuzzer generate_drawing dxfprep >/dev/null
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds/dxf" "$seeds/dat"

# seed KIND FILE NAME: the file, cut at a line end if it is too long.
seed() {
  local out="$seeds/$1/$3"
  head -c "$longest" "$2" >"$out"
  if [ "$(stat -c %s "$2")" -gt "$longest" ]; then
    sed -i '$d' "$out"
  fi
}

for file in "$root"/dxfprep/tests/golden/*/files/* \
  "$root"/dxfprep/tests/end_to_end/*/*.dxf "$root"/tests/golden/*/files/*.dxf \
  "$root"/examples/*.dxf; do
  [ -f "$file" ] || continue
  case "$file" in
    *.dat) kind=dat ;;
    *) kind=dxf ;;
  esac
  seed "$kind" "$file" "$(basename "$(dirname "$(dirname "$file")")")-$(basename "$file")"
done
for file in "$root"/dat2svg/tests/golden/*/files/* "$root"/dat2svg/tests/*.dat \
  "$root"/dat2svg/tests/drawings/*.dat "$root"/tests/golden/*/expected/*.dat \
  "$root"/dxfprep/tests/golden/*/expected/*.dat; do
  [ -f "$file" ] || continue
  seed dat "$file" "$(basename "$(dirname "$(dirname "$file")")")-$(basename "$file")"
done
for seedNumber in 1 2 3 4 5 6; do
  for dense in "" --dense; do
    drawing="$build/generated-$seedNumber$dense.dxf"
    "$build/bench/generate_drawing" --seed "$seedNumber" $dense --size 6k \
      "$drawing"
    seed dxf "$drawing" "generated-$seedNumber$dense.dxf"
    "$build/dxfprep/dxfprep" --quiet "$drawing" "$build/generated.dat" &&
      seed dat "$build/generated.dat" "generated-$seedNumber$dense.dat"
  done
done

for name in dxfprep_drawing dxfprep_dat dxfprep_order dxfprep_kerf dxfprep_layers dxfprep_text; do
  "$root/fuzz/merge_corpus.sh" "$name" "$seeds/dxf"
done
"$root/fuzz/merge_corpus.sh" dat2svg "$seeds/dat"
