#!/usr/bin/env bash
# Minimises a stored corpus together with other inputs, in place:
#   fuzz/merge_corpus.sh NAME [FOLDER...]
# fuzz/corpus/NAME/ becomes a small set of its inputs and those of the
# FOLDERs that reaches every feature any of them reaches (libFuzzer's
# -set_cover_merge=1, which keeps fewer bytes than -merge=1), each no longer
# than the fuzzers' longest input. An input that crashes or times out is
# left out. Needs the libFuzzer build of build/fuzz (fuzz/run_fuzz.sh makes
# it).
set -euo pipefail
name=${1:?usage: merge_corpus.sh NAME [FOLDER...]}
shift
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
corpus="$root/fuzz/corpus/$name"
before="$build/merge-$name"
rm -rf "$before"
mkdir -p "$corpus"
mv "$corpus" "$before"
mkdir -p "$corpus"
"$build/fuzz/${name}_fuzzer" -set_cover_merge=1 -max_len=8192 -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix="$build/merge-$name-" "$corpus" \
  "$before" "$@" 2>"$build/merge-$name.log" || {
  echo "merging $name failed, see $build/merge-$name.log" >&2
  rm -rf "$corpus"
  mv "$before" "$corpus"
  exit 1
}
rm -rf "$before"
echo "$name: $(ls "$corpus" | wc -l) inputs, $(du -sk "$corpus" | cut -f1) kB"
