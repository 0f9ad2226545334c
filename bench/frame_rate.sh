#!/usr/bin/env bash
# The running game's frame rate, CPU cost and peak memory, beside a bare SDL2 + GL window.
# Each subject (the bare window, the menu and a level, each on both present paths) runs RUNS
# times under a private Xvfb: after a warm-up, the caption's FPS is read once a second for
# 5 s, the process's CPU time over those 5 s is taken from /proc (100 % = one core) and
# divided by the frames presented in them, and its peak RSS (VmHWM) is read at the end.
# Medians of the runs are printed, with the CPU time per frame as a ratio to the bare
# window's. The subject "stretched" is the bare window that also draws a 640 x 480 picture
# over the whole window as the GL path presents the logical screen on a software renderer.
# The machine's load average is printed before and after: compare figures within one run.
#
# Usage: bench/frame_rate.sh [--build DIR] [--runs N] [--level N] [--fullscreen] [--threads "T ..."]
#   --build DIR    the build folder with Grimhollow and bench/bare_window (default: build/bench)
#   --runs N       runs per subject (default 3)
#   --level N      the level to measure besides the menu (default 8, the busiest)
#   --fullscreen   a 1920 x 1080 screen with the game in full screen (Alt+Enter) instead of
#                  the 1280 x 960 window
#   --threads "T ..."  also measures the game's CPU path with LP_NUM_THREADS=T for each T
#                  (llvmpipe's worker threads, 0 for none: it draws in the game's thread;
#                  "mesa" for Mesa's own default): how the game's choice of that count is checked
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=build/bench RUNS=3 LEVEL=8 FULL=0 THREADS=
while [ $# -gt 0 ]; do
  case "$1" in
    --build) BUILD="$2"; shift 2 ;;
    --runs) RUNS="$2"; shift 2 ;;
    --level) LEVEL="$2"; shift 2 ;;
    --fullscreen) FULL=1; shift ;;
    --threads) THREADS="$2"; shift 2 ;;
    *) sed -n '2,17p' "$0" >&2; exit 2 ;;
  esac
done
GAME="$BUILD/Grimhollow"
BARE="$BUILD/bench/bare_window"
for f in "$GAME" "$BARE"; do
  [ -x "$f" ] || { echo "missing $f: build with -DGRIMHOLLOW_BENCH=ON first" >&2; exit 1; }
done

# Everything runs on a private X server of its own.
if [ "${FRAME_RATE_INSIDE_XVFB:-}" != 1 ]; then
  if [ "$FULL" = 1 ]; then SCREEN=1920x1080x24; else SCREEN=1920x1200x24; fi
  FRAME_RATE_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 $SCREEN -noreset" "$0" --build "$BUILD" --runs "$RUNS" \
    --level "$LEVEL" $([ "$FULL" = 1 ] && echo --fullscreen) ${THREADS:+--threads "$THREADS"}
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" GRIMHOLLOW_NO_MESSAGE_BOX=1 LIBGL_ALWAYS_SOFTWARE=1

WARMUP=6   # the menu's door cutscene is over by then
SECONDS_MEASURED=5
TICKS=$(getconf CLK_TCK)
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# The process's shown window with that title. Only a mapped one: the game's CPU path also
# owns a hidden GL window, and a window not yet shown takes no focus (BadMatch).
visible_window() {
  xdotool search --all --onlyvisible --pid "$1" --name "^$2( - |$)" 2>/dev/null | head -1 || true
}

# One run: starts the command, waits, measures; prints "fps cpu% peak_mb cpu_ms_per_frame".
measure() {
  local title="$1"; shift
  "$@" >"$SCRATCH/out.log" 2>&1 &
  local pid=$! window=""
  for _ in $(seq 300); do  # a minute: a loaded machine starts slowly
    window=$(visible_window "$pid" "$title")
    [ -n "$window" ] && break
    sleep 0.2
  done
  if [ -z "$window" ]; then
    kill "$pid" 2>/dev/null || true
    echo "no window titled $title appeared" >&2
    cat "$SCRATCH/out.log" >&2
    return 1
  fi
  if [ "$FULL" = 1 ] && [ "$title" = Grimhollow ]; then
    sleep 1.5
    xdotool windowfocus --sync "$window" key alt+Return
  fi
  sleep "$WARMUP"
  local fps=() start end
  start=$(cpu_ticks "$pid")
  for _ in $(seq "$SECONDS_MEASURED"); do
    sleep 1
    # Asked again each time: the full-screen form may have given the game another window.
    window=$(visible_window "$pid" "$title")
    local reading
    reading=$([ -n "$window" ] && xdotool getwindowname "$window" | sed -n 's/.*\[FPS: \([0-9]*\)\].*/\1/p')
    [ -n "$reading" ] || echo "$title: no visible window with a frame rate in its caption" >&2
    fps+=("${reading:-0}")
  done
  end=$(cpu_ticks "$pid")
  local hwm
  hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  local medianFps
  medianFps=$(printf '%s\n' "${fps[@]}" | sort -n | sed -n "$(( (${#fps[@]} + 1) / 2 ))p")
  local frames=0
  for f in "${fps[@]}"; do frames=$((frames + 10#${f:-0})); done
  awk -v f="$medianFps" -v t=$((end - start)) -v hz="$TICKS" -v s="$SECONDS_MEASURED" -v k="$hwm" -v n="$frames" \
    'BEGIN { printf "%d %.1f %.1f %.2f\n", f, 100 * t / hz / s, k / 1024, (n > 0 ? 1000 * t / hz / n : 0) }'
}

median_of() {  # column N of the lines on stdin
  awk -v c="$1" '{print $c}' | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
}

game_settings() {  # a per-user folder that starts in the menu with LastLevel set, presenting by $2
  local appdata="$SCRATCH/appdata-$1"
  rm -rf "$appdata"
  mkdir -p "$appdata/Grimhollow"
  printf '[Game]\r\nShowIntro=0\r\nLastLevel=%s\r\n[Window]\r\nPresent=%s\r\n' "$LEVEL" "$2" \
    >"$appdata/Grimhollow/Settings.ini"
  echo "$appdata"
}

if [ "$FULL" = 1 ]; then BARE_ARGS=(1920 1080 fullscreen); SIZE="1920 x 1080 full screen"
else BARE_ARGS=(1280 960 window); SIZE="1280 x 960 window"; fi

SUBJECTS=(bare stretched menu-gl menu-cpu level-gl level-cpu)
for t in $THREADS; do SUBJECTS+=("menu-cpu@$t" "level-cpu@$t"); done
LOAD_BEFORE=$(cut -d' ' -f1-3 /proc/loadavg)
declare -A RESULTS
for run in $(seq "$RUNS"); do
  # The subjects one after another in each round, so that each ratio compares figures taken
  # in the same minute of a busy machine.
  RESULTS[bare]+="$(measure "Bare window" "$BARE" "${BARE_ARGS[@]}")"$'\n'
  RESULTS[stretched]+="$(measure "Bare window" "$BARE" "${BARE_ARGS[@]}" stretch)"$'\n'
  for present in gl cpu; do
    RESULTS[menu-$present]+="$(APPDATA=$(game_settings menu $present) measure Grimhollow "$GAME")"$'\n'
    RESULTS[level-$present]+="$(APPDATA=$(game_settings level $present) measure Grimhollow "$GAME" --level "$LEVEL")"$'\n'
  done
  for t in $THREADS; do
    # "mesa": the variable set to nothing, which Mesa reads as unset and the game leaves alone.
    n=$([ "$t" = mesa ] && echo "" || echo "$t")
    RESULTS[menu-cpu@$t]+="$(LP_NUM_THREADS=$n APPDATA=$(game_settings menu cpu) measure Grimhollow "$GAME")"$'\n'
    RESULTS[level-cpu@$t]+="$(LP_NUM_THREADS=$n APPDATA=$(game_settings level cpu) measure Grimhollow "$GAME" \
      --level "$LEVEL")"$'\n'
  done
done

echo "Medians of $RUNS runs, $SIZE on $(glxinfo -B 2>/dev/null | sed -n 's/.*OpenGL renderer string: //p')"
echo "Load average before: $LOAD_BEFORE, after: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-18s %6s %8s %12s %10s   %s\n' subject FPS "CPU %" "CPU ms/frame" "peak MB" "ratio to bare: CPU ms/frame, peak MB difference"
bareMs=$(printf '%s' "${RESULTS[bare]}" | median_of 4)
bareMb=$(printf '%s' "${RESULTS[bare]}" | median_of 3)
for subject in "${SUBJECTS[@]}"; do
  rows="${RESULTS[$subject]}"
  f=$(printf '%s' "$rows" | median_of 1)
  c=$(printf '%s' "$rows" | median_of 2)
  m=$(printf '%s' "$rows" | median_of 3)
  ms=$(printf '%s' "$rows" | median_of 4)
  name=${subject/level/level $LEVEL}
  awk -v n="$name" -v f="$f" -v c="$c" -v m="$m" -v ms="$ms" -v bms="$bareMs" -v bm="$bareMb" \
    'BEGIN { printf "%-18s %6d %8.1f %12.2f %10.1f   x%.2f, %+.1f MB\n", n, f, c, ms, m, (bms > 0 ? ms / bms : 0), m - bm }'
done
