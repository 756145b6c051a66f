#!/usr/bin/env bash
# dxfprep's folders are layers: base < dxf < curves < entities < ordering,
# writing < doubles < cli < main.cpp. A file includes only from its own layer and the
# layers below it (ordering and writing, side by side, not from each other).
# Includes of the converter and of companion_output stand below them all.
#
#   .ci/check_layers.sh
set -euo pipefail
cd "$(dirname "$0")/../dxfprep/src"
rank() {
  case "$1" in
    base) echo 0 ;; dxf) echo 1 ;; curves) echo 2 ;; entities) echo 3 ;;
    ordering | writing) echo 4 ;; doubles) echo 5 ;; cli) echo 6 ;;
    main.cpp) echo 7 ;;
    *) echo "" ;;
  esac
}
wrong=0
checked=0
for file in main.cpp */*.h */*.cpp; do
  layer=${file%%/*}
  while read -r included; do
    folder=${included%%/*}
    to=$(rank "$folder")
    [ -n "$to" ] || continue  # the converter's or companion_output's
    checked=$((checked + 1))
    from=$(rank "$layer")
    if [ "$to" -gt "$from" ] || { [ "$to" -eq "$from" ] && [ "$folder" != "$layer" ]; }; then
      echo "$file includes $included: $folder is not below $layer"
      wrong=$((wrong + 1))
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done
if [ "$wrong" -gt 0 ]; then
  echo "includes that point up: $wrong" >&2
  exit 1
fi
echo "layers: $checked includes of dxfprep's own, none points up"
