#!/usr/bin/env bash
# Runs the fuzz targets of a build made with -DGRIMHOLLOW_FUZZ=ON (clang), a few at a time,
# each for a bounded time, at the lowest CPU priority. New inputs accumulate in
# BUILD/fuzz/corpus/TARGET, findings land in BUILD/fuzz/findings/, logs in BUILD/fuzz/logs/.
#   scripts/fuzz.sh [--build DIR] [--seconds N] [--runs N] [--jobs N] [--timeout N] [--fresh] [TARGET...]
# Defaults: build-asan, 10 seconds, 2 at a time, every target; --runs also stops a target
# after N executions; --fresh starts from the seeds alone and keeps no new inputs (the test
# suite does so, so that its time does not grow with the corpus). --timeout (20 seconds) is
# how long one input may run; libFuzzer measures it on the wall clock, so a process paused
# for longer (SIGSTOP on a shared machine) ends with a timeout that the input does not
# repeat when run alone. The long run, four hours or ten million executions a target:
#   scripts/fuzz.sh --seconds 14400 --runs 10000000 --timeout 600
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-asan
seconds=10
runs=-1
timeout=20
fresh=0
jobs=2
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --timeout) timeout="$2"; shift 2 ;;
    --fresh) fresh=1; shift ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  # Every fuzz program the build made.
  for program in "$build"/fuzz/fuzz_*; do
    [ -x "$program" ] && [ -f "$program" ] && targets+=("${program##*/fuzz_}")
  done
  if [ ${#targets[@]} -eq 0 ]; then
    echo "fuzz.sh: no fuzz programs in $build/fuzz (configure with clang and -DGRIMHOLLOW_FUZZ=ON)" >&2
    exit 2
  fi
fi

# Longest input per target: long enough for every structure the format has, short enough
# that each run stays fast.
max_len() {
  case "$1" in
    png|pack) echo 32768 ;;
    wav|level|edit_level|atlas_index) echo 16384 ;;
    values) echo 512 ;;
    *) echo 4096 ;;
  esac
}

run_one() {
  local name="$1" dir="$build/fuzz"
  local dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  local corpus="$dir/corpus/$name"
  if [ "$fresh" = 1 ]; then
    corpus="$(mktemp -d)"
    trap 'rm -rf "$corpus"' RETURN
  fi
  mkdir -p "$corpus" "$dir/findings" "$dir/logs"
  # The targets' own stderr lines (refused sounds, damaged packs) are silenced; libFuzzer and
  # the sanitizers still report. A finding stops the run with a non-zero exit; its input is kept under findings/.
  local status=0
  nice -n 19 "$dir/fuzz_$name" -max_total_time="$seconds" -runs="$runs" -timeout="$timeout" -rss_limit_mb=2048 \
    -malloc_limit_mb=1024 -close_fd_mask=2 -max_len="$(max_len "$name")" "${dict[@]}" -print_final_stats=1 \
    -artifact_prefix="$dir/findings/$name-" "$corpus" "$dir/seeds/$name" \
    >>"$dir/logs/$name.log" 2>&1 || status=$?
  local executed
  executed=$(grep -o 'number_of_executed_units: [0-9]*' "$dir/logs/$name.log" | tail -1 || true)
  if [ "$status" = 0 ]; then
    echo "fuzz_$name: $executed"
  elif [ "$status" = 72 ]; then
    # libFuzzer's exit code when SIGINT stops it: no finding, the figures stand.
    echo "fuzz_$name: interrupted, $executed"
  else
    echo "fuzz_$name: FINDING, see $dir/logs/$name.log" >&2
    tail -40 "$dir/logs/$name.log" >&2
    return 1
  fi
}
export -f run_one max_len
export build seconds runs timeout fresh
# The settings target writes a file on every run: keep that off the disk when possible.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}
