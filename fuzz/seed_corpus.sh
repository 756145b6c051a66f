#!/usr/bin/env bash
# Seeds both corpora from the whole-run cases: each case's drawings for the
# DXF target, and its typed input, a 0xFF byte and its drawing for the
# dialogue target (whose drawing is always named a.dxf, so the names typed
# are changed to "a").
set -euo pipefail
cd "$(dirname "$0")"
for case in ../tests/golden/*/; do
  name=$(basename "$case")
  for drawing in "$case"files/*.dxf; do
    [ -f "$drawing" ] || continue
    cp "$drawing" "corpus/dxf/$name"
    { printf 'a a\n\377'; cat "$drawing"; } > "corpus/dialogue/$name"
  done
  if [ -f "$case/stdin" ] && ! grep -q / "$case/stdin"; then
    { cat "$case/stdin"; printf '\377'; } > "corpus/dialogue/$name-typed"
  fi
done
for names in 'same a' 'a same' 'a full' 'folder x' 'a folder' ''; do
  printf '%s\n\377  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n' \
    "$names" > "corpus/dialogue/typed-names-${names// /-}"
done
