# Shared by run.sh and test.sh: installs the Debian packages the build and the tests need
# and builds everything into build/ (or $GRIMHOLLOW_BUILD_DIR). Source it; it changes nothing
# else.

GRIMHOLLOW_PACKAGES=(
  build-essential cmake ninja-build pkg-config python3
  libsdl2-dev libpng-dev zlib1g-dev libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick mesa-utils libgl1-mesa-dri openbox
  appstream desktop-file-utils file
  clang libclang-rt-14-dev llvm
)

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
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# Configures only a new build folder: Ninja reruns CMake by itself when a build file or a
# globbed source folder changed, so an unchanged tree goes straight to an empty build.
build_everything() {
  local build_dir="$1"
  if [ ! -f "$build_dir/CMakeCache.txt" ] || [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$build_dir" -j "$(nproc)"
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

# Both of the above, into $GRIMHOLLOW_BUILD_DIR or build/; leaves the folder in BUILD_DIR.
set_up_everything() {
  install_missing_packages
  BUILD_DIR="${GRIMHOLLOW_BUILD_DIR:-build}"
  build_everything "$BUILD_DIR"
}
