# Shared by run.sh and test.sh: installs the Debian packages that playing (and, for the
# tests, testing) needs and builds into build/ (or $GRIMHOLLOW_BUILD_DIR). Source it; it
# changes nothing else.

# What building and playing the game needs.
GRIMHOLLOW_PLAY_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libpng-dev zlib1g-dev libxmp-dev libgl1-mesa-dri
)
# What the tests add: the test frameworks, an X server and window manager to drive the game
# in, the install checks, and clang for the sanitizer and fuzz build.
GRIMHOLLOW_TEST_PACKAGES=(
  python3 libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick mesa-utils openbox
  appstream desktop-file-utils file
  clang libclang-rt-14-dev llvm
)
GRIMHOLLOW_PACKAGES=("${GRIMHOLLOW_PLAY_PACKAGES[@]}")

# apt-get, waiting while another program (an update, another install) holds the package
# system's lock instead of failing at once; gives up after GRIMHOLLOW_LOCK_WAIT seconds.
apt_get_waiting() {
  local limit="${GRIMHOLLOW_LOCK_WAIT:-300}" waited=0 status err
  err=$(mktemp)
  while true; do
    status=0
    "$@" 2>"$err" || status=$?
    if [ $status -eq 0 ] || ! grep -qiE 'could not (get|open) lock|unable to (acquire|lock)' "$err" ||
      [ "$waited" -ge "$limit" ]; then
      cat "$err" >&2
      rm -f "$err"
      return $status
    fi
    if [ "$waited" -eq 0 ]; then
      echo "Another program is installing packages; waiting for it (up to $((limit / 60)) minutes)..." >&2
    fi
    sleep 5
    waited=$((waited + 5))
  done
}

install_missing_packages() {
  # One query for all of them: a start on a ready machine must stay quick.
  local installed
  installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${GRIMHOLLOW_PACKAGES[@]}" 2>/dev/null \
    | awk '$NF == "installed" { print $1 }' || true)
  local missing=()
  local pkg
  for pkg in "${GRIMHOLLOW_PACKAGES[@]}"; do
    if ! grep -qx "$pkg" <<<"$installed"; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then
      sudo=(sudo)
    else
      echo "These packages are missing and installing them needs root: ${missing[*]}" >&2
      return 1
    fi
  fi
  apt_get_waiting "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  apt_get_waiting "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    "${missing[@]}"
}

# Configures a new build folder (or, with "always", any: a folder first configured for
# playing alone has no tests until the test packages are there), then builds the targets
# given, or everything. Ninja reruns CMake by itself when a build file or a globbed source
# folder changed, so an unchanged tree goes straight to an empty build.
build_everything() {
  local build_dir="$1" configure="${2:-}"
  shift $(($# < 2 ? $# : 2))
  if [ "$configure" = always ] || [ ! -f "$build_dir/CMakeCache.txt" ] || [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$build_dir" -j "$(nproc)" ${1:+--target "$@"}
}

# The sanitizer build: clang with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer, and the fuzz targets, into $GRIMHOLLOW_SANITIZE_DIR or build-asan/; leaves
# the folder in SANITIZE_DIR.
build_sanitized() {
  SANITIZE_DIR="${GRIMHOLLOW_SANITIZE_DIR:-build-asan}"
  CC=clang CXX=clang++ cmake -S . -B "$SANITIZE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGRIMHOLLOW_SANITIZE=ON -DGRIMHOLLOW_FUZZ=ON
  cmake --build "$SANITIZE_DIR" -j "$(nproc)"
}

# What playing needs (the game and its pack), into $GRIMHOLLOW_BUILD_DIR or build/; leaves the
# folder in BUILD_DIR.
set_up_to_play() {
  install_missing_packages
  BUILD_DIR="${GRIMHOLLOW_BUILD_DIR:-build}"
  build_everything "$BUILD_DIR" "" Grimhollow grimhollow_pack
}

# Everything, the tests included, into $GRIMHOLLOW_BUILD_DIR or build/; leaves the folder in
# BUILD_DIR.
set_up_everything() {
  GRIMHOLLOW_PACKAGES=("${GRIMHOLLOW_PLAY_PACKAGES[@]}" "${GRIMHOLLOW_TEST_PACKAGES[@]}")
  install_missing_packages
  BUILD_DIR="${GRIMHOLLOW_BUILD_DIR:-build}"
  build_everything "$BUILD_DIR" always
}
