# Sourced by web.sh and test.sh (after scripts/prepare.sh): the browser build into build-web/.
# SDL2, libpng, zlib and libxmp are compiled with emscripten from Debian's source packages, once per
# set of versions, into a cache outside the clone (emscripten's own ports would download their
# sources, which a machine that reaches only Debian and npm cannot), and puppeteer-core for
# the browser test is installed beside them.

WEB_LIBRARY_PACKAGES=(libsdl2 libpng1.6 zlib libxmp)
WEB_CACHE_ROOT="${XDG_CACHE_HOME:-$HOME/.cache}/grimhollow-web"
# The compiles run at the normal priority, as the native ones do; GRIMHOLLOW_WEB_NICE lowers it
# (on 15 cores under a load of 7 to 17, nice 19 made no measurable difference to the times).
WEB_NICE="${GRIMHOLLOW_WEB_NICE:-0}"
# The browser test's modules (puppeteer-core, pinned in tests/web/package-lock.json: 25 needs
# Node 22, 24 runs on the Node 18 and 20 of Debian) live in the cache too, keyed by the lock.
WEB_TEST_PACKAGE="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/web"
WEB_NODE_DIR="$WEB_CACHE_ROOT/node-$(cat "$WEB_TEST_PACKAGE/package-lock.json" 2>/dev/null | md5sum | cut -c1-12)"
WEB_PUPPETEER_MODULES="$WEB_NODE_DIR/node_modules"

# apt with a deb-src list of its own, made from the system's package sources; the system's
# lists and settings stay as they are.
private_apt() {
  local tool="$1" dir="$WEB_CACHE_ROOT/apt"
  shift
  "$tool" -o Dir::Etc::SourceList="$dir/sources.list" -o Dir::Etc::SourceParts="$dir/parts" \
    -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" -o APT::Sandbox::User=root "$@"
}

prepare_private_apt() {
  local dir="$WEB_CACHE_ROOT/apt"
  if [ -n "$(ls "$dir/lists/" 2>/dev/null | grep -i _Sources || true)" ]; then
    return 0
  fi
  mkdir -p "$dir/parts" "$dir/lists/partial" "$dir/cache/archives/partial"
  : >"$dir/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >>"$dir/sources.list"
  fi
  local f
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^deb \(.*\)$/deb-src \1/p' "$f" >>"$dir/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*$/Types: deb-src/' "$f" >"$dir/parts/$(basename "$f")"
  done
  echo "Reading the Debian source package lists"
  private_apt apt-get update -qq
}

# The versions of a source package the lists know, newest first.
source_versions() {
  private_apt apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -urV
}

# Unpacks the source package $1 into $2/$1 (a version the pool really holds: the newest
# security revision is sometimes missing there, the release's own is not); echoes the
# version taken.
fetch_source() {
  local package="$1" into="$2" version
  mkdir -p "$into"
  for version in $(source_versions "$package"); do
    if [ -f "$into/$package-$version/.unpacked" ]; then
      echo "$version"
      return 0
    fi
  done
  for version in $(source_versions "$package"); do
    local work="$into/.fetch-$package"
    rm -rf "$work"
    mkdir -p "$work"
    if (cd "$work" && private_apt apt-get source -qq "$package=$version" >&2); then
      local unpacked
      unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
      rm -rf "$into/$package-$version"
      mv "$unpacked" "$into/$package-$version"
      touch "$into/$package-$version/.unpacked"
      rm -rf "$work"
      echo "$version"
      return 0
    fi
    echo "The source of $package $version is not in the pool; trying an older one" >&2
  done
  echo "Cannot fetch the Debian source package $package" >&2
  return 1
}

# Compiles every C file given into objects under $1 (one per core, at WEB_NICE) and archives
# them into $2.
compile_library() {
  local objects="$1" archive="$2"
  shift 2
  mkdir -p "$objects"
  printf '%s\n' "$@" | nice -n "$WEB_NICE" xargs -P "$(nproc)" -I{} sh -c \
    'o="$0/$(echo "$1" | md5sum | cut -c1-16).o"
      if [ ! -f "$o" ]; then emcc $WEB_LIBRARY_CFLAGS -c "$1" -o "$o.tmp" && mv "$o.tmp" "$o"; fi' "$objects" {}
  mkdir -p "$(dirname "$archive")"
  rm -f "$archive"
  emar rcs "$archive" "$objects"/*.o
}

build_zlib() {
  local src="$1" out="$2"
  WEB_LIBRARY_CFLAGS="-O2 -w" compile_library "$out/obj/zlib" "$out/lib/libz.a" \
    "$src"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  mkdir -p "$out/include"
  cp "$src/zlib.h" "$src/zconf.h" "$out/include/"
}

build_libpng() {
  local src="$1" out="$2"
  mkdir -p "$out/include"
  cp "$src/scripts/pnglibconf.h.prebuilt" "$out/include/pnglibconf.h"
  cp "$src/png.h" "$src/pngconf.h" "$out/include/"
  local files=()
  local f
  for f in "$src"/png*.c; do
    case "$(basename "$f")" in pngtest.c) ;; *) files+=("$f") ;; esac
  done
  WEB_LIBRARY_CFLAGS="-O2 -w -I$out/include -DPNG_ARM_NEON_OPT=0" compile_library "$out/obj/png" "$out/lib/libpng.a" "${files[@]}"
}

# SDL2's own configure is slow under emscripten and not needed: its emscripten config header
# is picked by the compiler, and the sources of the generic and emscripten back ends are all
# there is to compile.
build_sdl2() {
  local src="$1/src" out="$2"
  local dirs=(. atomic audio audio/emscripten audio/dummy audio/disk cpuinfo dynapi events file
    filesystem/emscripten haptic haptic/dummy joystick joystick/emscripten joystick/virtual
    loadso/dlopen locale locale/emscripten misc misc/emscripten power power/emscripten render
    render/software render/opengles2 sensor sensor/dummy stdlib thread thread/generic timer
    timer/unix video video/emscripten video/dummy video/yuv2rgb)
  local files=() d
  for d in "${dirs[@]}"; do
    [ -d "$src/$d" ] && files+=("$src/$d"/*.c)
  done
  mkdir -p "$out/include/SDL2"
  cp "$1"/include/*.h "$out/include/SDL2/"
  WEB_LIBRARY_CFLAGS="-O2 -w -I$1/include" compile_library "$out/obj/sdl2" "$out/lib/libSDL2.a" "${files[@]}"
}

# libxmp with the four module formats the music takes (web/xmp_formats.c lists them) and
# without its depackers: every other format would more than double its size in the page.
build_libxmp() {
  local src="$1" out="$2" game="$3"
  mkdir -p "$out/include"
  cp "$src/include/xmp.h" "$out/include/"
  local files=("$game/web/xmp_formats.c") f
  for f in virtual period player read_event dataio misc lfo scan control filter effects mixer mix_all load_helpers \
    load hio smix memio md5 mix_paula extras med_extras hmn_extras tempfile loaders/common loaders/itsex \
    loaders/sample loaders/xm_load loaders/mod_load loaders/s3m_load loaders/it_load; do
    files+=("$src/src/$f.c")
  done
  WEB_LIBRARY_CFLAGS="-Os -w -DLIBXMP_NO_PROWIZARD -DLIBXMP_NO_DEPACKERS -DLIBXMP_STATIC \
    -I$src/include -I$src/src" compile_library "$out/obj/xmp" "$out/lib/libxmp.a" "${files[@]}"
}

# Leaves the folder with include/ and lib/ in WEB_LIBRARIES; builds it when missing.
prepare_web_libraries() {
  prepare_private_apt
  local sources="$WEB_CACHE_ROOT/sources"
  local sdl png zlib xmp
  sdl=$(fetch_source libsdl2 "$sources")
  png=$(fetch_source libpng1.6 "$sources")
  zlib=$(fetch_source zlib "$sources")
  xmp=$(fetch_source libxmp "$sources")
  local emver
  emver=$(emcc -dumpversion 2>/dev/null || echo unknown)
  local base="emcc-$emver-sdl2-$sdl-png-$png-zlib-$zlib"
  local key="$base-xmp-$xmp"
  WEB_LIBRARIES="$WEB_CACHE_ROOT/libs/${key//[:~+]/_}"
  if [ -f "$WEB_LIBRARIES/.complete" ]; then
    return 0
  fi
  rm -rf "$WEB_LIBRARIES"
  mkdir -p "$WEB_LIBRARIES"
  # A cache from before libxmp joined keeps its libraries: they are copied, libxmp is added.
  local older="$WEB_CACHE_ROOT/libs/${base//[:~+]/_}"
  if [ -f "$older/.complete" ]; then
    echo "Adding libxmp $xmp to the browser libraries of $older, into $WEB_LIBRARIES (once)"
    cp -a "$older/include" "$older/lib" "$WEB_LIBRARIES/"
  else
    echo "Building SDL2 $sdl, libpng $png, zlib $zlib and libxmp $xmp for the browser into $WEB_LIBRARIES (once)"
    build_zlib "$sources/zlib-$zlib" "$WEB_LIBRARIES"
    build_libpng "$sources/libpng1.6-$png" "$WEB_LIBRARIES"
    build_sdl2 "$sources/libsdl2-$sdl" "$WEB_LIBRARIES"
  fi
  build_libxmp "$sources/libxmp-$xmp" "$WEB_LIBRARIES" "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  rm -rf "$WEB_LIBRARIES/obj"
  touch "$WEB_LIBRARIES/.complete"
}

# puppeteer-core drives the system's chromium and downloads no browser of its own.
prepare_puppeteer() {
  if [ ! -f "$WEB_NODE_DIR/.complete" ]; then
    echo "Installing the browser test's modules into $WEB_NODE_DIR"
    mkdir -p "$WEB_NODE_DIR"
    cp "$WEB_TEST_PACKAGE/package.json" "$WEB_TEST_PACKAGE/package-lock.json" "$WEB_NODE_DIR/"
    (cd "$WEB_NODE_DIR" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
    touch "$WEB_NODE_DIR/.complete"
  fi
}

WEB_DIR=build-web
WEB_PACKAGES=(emscripten chromium dpkg-dev brotli)

# The pack comes from the native tools, in build/ (or $GRIMHOLLOW_BUILD_DIR) when it is there.
build_pack() {
  local build_dir="${GRIMHOLLOW_BUILD_DIR:-build}"
  if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$build_dir" -j "$(nproc)" --target grimhollow_pack
  WEB_PACK="$build_dir/Grimhollow.scd"
}

# files.json: the length of every file the page downloads (its loading bar adds them up) and
# the pack's SHA-256, which the page checks before the game may start.
write_file_list() {
  local dir="$1" f entries=""
  for f in index.js index.wasm Grimhollow.scd; do
    entries+="${entries:+, }\"$f\": {\"bytes\": $(stat -c %s "$dir/$f")"
    if [ "$f" = Grimhollow.scd ]; then
      entries+=", \"sha256\": \"$(sha256sum "$dir/$f" | cut -d' ' -f1)\""
    fi
    entries+="}"
  done
  echo "{$entries}" >"$dir/files.json.tmp"
  mv "$dir/files.json.tmp" "$dir/files.json"
}

# .gz and .br copies beside the files a server can send compressed (web/serve.py does); each
# is rewritten only when its file changed.
compress_web_files() {
  local dir="$1" f
  for f in index.html index.js index.wasm Grimhollow.scd files.json; do
    if [ ! -f "$dir/$f.gz" ] || [ "$dir/$f" -nt "$dir/$f.gz" ]; then
      gzip -9 -n -c "$dir/$f" >"$dir/$f.gz.tmp" && mv "$dir/$f.gz.tmp" "$dir/$f.gz"
    fi
    if command -v brotli >/dev/null && { [ ! -f "$dir/$f.br" ] || [ "$dir/$f" -nt "$dir/$f.br" ]; }; then
      brotli -q 11 -c "$dir/$f" >"$dir/$f.br.tmp" && mv "$dir/$f.br.tmp" "$dir/$f.br"
    fi
  done
}

# Everything the browser version and its test need, then build-web/ itself; run from the
# clone's top folder.
build_web() {
  GRIMHOLLOW_PACKAGES+=("${WEB_PACKAGES[@]}")
  if ! command -v npm >/dev/null; then
    GRIMHOLLOW_PACKAGES+=(npm)
  fi
  install_missing_packages
  # Debian's emscripten finds its JavaScript helpers (acorn and others) there.
  export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
  prepare_web_libraries
  prepare_puppeteer
  build_pack
  if [ ! -f "$WEB_DIR/obj/build.ninja" ] ||
    ! grep -qxF "WEB_LIBRARIES:PATH=$WEB_LIBRARIES" "$WEB_DIR/obj/CMakeCache.txt"; then
    emcmake cmake -S web -B "$WEB_DIR/obj" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEB_LIBRARIES="$WEB_LIBRARIES"
  fi
  nice -n "$WEB_NICE" cmake --build "$WEB_DIR/obj" -j "$(nproc)"
  # The copies keep their files' times, so that an unchanged file is not compressed again.
  cp -p "$WEB_DIR"/obj/page/index.{html,js,wasm} "$WEB_DIR/"
  cp -p "$WEB_PACK" "$WEB_DIR/Grimhollow.scd"
  write_file_list "$WEB_DIR"
  compress_web_files "$WEB_DIR"
  echo "The browser build is in $WEB_DIR/: $(du -h "$WEB_DIR/index.wasm" | cut -f1) of wasm; ./web.sh serve serves it"
}
