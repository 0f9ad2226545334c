#!/usr/bin/env bash
# Runs the fuzz targets of a build made with -DGRIMHOLLOW_FUZZ=ON (clang), a few at a time,
# each for a bounded time, at the lowest CPU priority. New inputs accumulate in
# BUILD/fuzz/corpus/TARGET, findings land in BUILD/fuzz/findings/, logs in BUILD/fuzz/logs/.
#   scripts/fuzz.sh [--build DIR] [--seconds N] [--runs N] [--jobs N] [--workers N] [--timeout N] [--fresh] [TARGET...]
# Defaults: build-asan, 10 seconds, 2 at a time, every target; --runs also stops a target
# after N executions in all; --workers runs N processes of each target on its shared corpus,
# each with its share of --runs and its own log, and adds up their counts; --fresh starts
# from the seeds alone and keeps no new inputs (the test suite does so, so that its time
# does not grow with the corpus). --timeout (20 seconds) is
# how long one input may run; libFuzzer measures it on the wall clock, so a process paused
# for longer (SIGSTOP on a shared machine) ends with a timeout that the input does not
# repeat when run alone. The long run, four hours or ten million executions a target:
#   scripts/fuzz.sh --seconds 14400 --runs 10000000 --timeout 600
# or, on more cores (jobs x workers processes in all):
#   scripts/fuzz.sh --seconds 14400 --runs 10000000 --timeout 600 --jobs 2 --workers 3 level settings
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-asan
seconds=10
runs=-1
timeout=20
fresh=0
jobs=2
workers=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --workers) workers="$2"; shift 2 ;;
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
    png|pack|shared_level|module) echo 32768 ;;
    wav|level|edit_level|atlas_index|ghost) echo 16384 ;;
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
  # Each worker's share of the runs; the first ones take the remainder.
  local share=-1 extra=0
  if [ "$runs" -ge 0 ]; then share=$((runs / workers)); extra=$((runs % workers)); fi
  local logs=() pids=()
  for ((w = 1; w <= workers; w++)); do
    local log="$dir/logs/$name.log" worker_runs="$share"
    [ "$workers" -gt 1 ] && log="$dir/logs/$name.$w.log"
    [ "$share" -ge 0 ] && [ "$w" -le "$extra" ] && worker_runs=$((share + 1))
    logs+=("$log")
    # The targets' own stderr lines (refused sounds, damaged packs) are silenced; libFuzzer and
    # the sanitizers still report. A finding stops that worker with a non-zero exit; its input
    # is kept under findings/.
    nice -n 19 "$dir/fuzz_$name" -max_total_time="$seconds" -runs="$worker_runs" -timeout="$timeout" -rss_limit_mb=2048 \
      -malloc_limit_mb=1024 -close_fd_mask=2 -max_len="$(max_len "$name")" "${dict[@]}" -print_final_stats=1 \
      -artifact_prefix="$dir/findings/$name-" "$corpus" "$dir/seeds/$name" >>"$log" 2>&1 &
    pids+=($!)
  done
  local status=0 worst=0 total=0 log
  for ((w = 0; w < workers; w++)); do
    status=0
    wait "${pids[$w]}" || status=$?
    # 72 is libFuzzer's exit code when SIGINT stops it: no finding, the figures stand.
    if [ "$status" != 0 ] && [ "$status" != 72 ]; then worst="$status"
    elif [ "$status" = 72 ] && [ "$worst" = 0 ]; then worst=72; fi
  done
  for log in "${logs[@]}"; do
    local n
    n=$(grep -o 'number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
    total=$((total + ${n:-0}))
  done
  local executed="number_of_executed_units: $total"
  [ "$workers" -gt 1 ] && executed="$executed ($workers workers)"
  if [ "$worst" = 0 ]; then
    echo "fuzz_$name: $executed"
  elif [ "$worst" = 72 ]; then
    echo "fuzz_$name: interrupted, $executed"
  else
    echo "fuzz_$name: FINDING, see ${logs[*]}" >&2
    for log in "${logs[@]}"; do tail -40 "$log" >&2; done
    return 1
  fi
}
export -f run_one max_len
export build seconds runs timeout fresh workers
# The targets' scratch per-user folders: in memory when possible.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}
