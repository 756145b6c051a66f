# Shared by run_benchmark.sh and check_memory.sh: finding the programs,
# making the drawings, and timing one run. Sourced, not run.

bench_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

die() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

# The converter: the given path, else the usual build folders.
find_converter() {
  local candidate
  for candidate in "$1" "$bench_root/build/release/dxf2dat" \
                   "$bench_root/build/dxf2dat"; do
    if [[ -n $candidate && -x $candidate ]]; then
      realpath "$candidate"
      return
    fi
  done
  die "no dxf2dat found: give its path (build it with cmake first)"
}

# The generator: $GENERATOR, else the one built beside the converter.
find_generator() {
  local candidate=${GENERATOR:-$(dirname "$1")/bench/generate_drawing}
  [[ -x $candidate ]] || die "no generate_drawing at $candidate (set GENERATOR)"
  realpath "$candidate"
}

# Makes a scratch folder of this run's own under $BENCH_DIR (default
# /tmp/dxf2dat-bench), so that runs at the same time cannot remove each
# other's files, goes there, and removes it at exit. Sets work.
enter_scratch_folder() {
  local parent=${BENCH_DIR:-/tmp/dxf2dat-bench}
  mkdir -p "$parent" && work=$(mktemp -d "$parent/run.XXXXXX") ||
    die "cannot make a scratch folder in $parent"
  trap 'rm -rf "$work"' EXIT
  cd "$work" || die "cannot use $work"
}

require_gnu_time() {
  /usr/bin/time --version 2>&1 | grep -q GNU ||
    die "needs GNU time as /usr/bin/time (Debian package 'time')"
}

# make_drawing GENERATOR SIZE PATH [KIND]: the drawing of that size, seed
# $SEED, read once so that every timed run finds it in the page cache. KIND
# is mixed (the default), dense (LINE, ARC, CIRCLE and POLYLINE only) or cad
# (as CAD programs write it: generate_drawing --cad).
make_drawing() {
  local -a kind=()
  case ${4:-mixed} in
    mixed) ;;
    dense) kind=(--dense) ;;
    cad) kind=(--cad) ;;
    *) die "no drawing kind '$4' (mixed, dense, cad)" ;;
  esac
  "$1" --seed "${SEED:-1}" "${kind[@]}" --size "$2" "$3" ||
    die "cannot generate $3"
  cat "$3" > /dev/null
}

# time_run STDIN STDOUT COMMAND...: runs COMMAND with the given standard
# input and output and sets run_us, its wall time in microseconds. The
# command runs bare: going through GNU time as well would add some
# milliseconds of process start-up, a tenth of what `wc -l` takes on 200 MB.
time_run() {
  local input=$1 output=$2 start end status
  shift 2
  start=$EPOCHREALTIME
  "$@" < "$input" > "$output"
  status=$?
  end=$EPOCHREALTIME
  ((status == 0)) || die "'$*' ended with status $status"
  run_us=$((${end/./} - ${start/./}))
}

# Address space randomisation moves the heap and the mappings by a varying
# number of pages, which makes peak memory wander by a few hundred KiB from
# run to run; without it the figure is the same to the page.
no_aslr=()
if setarch -R true > /dev/null 2>&1; then
  no_aslr=(setarch -R)
fi

# peak_run STDIN STDOUT COMMAND...: runs COMMAND under GNU time and sets
# run_kib, its peak resident memory in KiB.
peak_run() {
  local input=$1 output=$2
  shift 2
  /usr/bin/time -f %M -o "$work/rss" "${no_aslr[@]}" "$@" \
    < "$input" > "$output" || die "'$*' failed under GNU time"
  run_kib=$(tail -n 1 "$work/rss")
}

# median VALUES...: the middle value, or the mean of the two middle ones.
median() {
  local sorted count
  mapfile -t sorted < <(printf '%s\n' "$@" | sort -n)
  count=${#sorted[@]}
  if ((count % 2)); then
    echo "${sorted[count / 2]}"
  else
    echo $(((sorted[count / 2 - 1] + sorted[count / 2]) / 2))
  fi
}

maximum() {
  printf '%s\n' "$@" | sort -n | tail -n 1
}
