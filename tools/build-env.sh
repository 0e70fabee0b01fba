# Shared set-up for test.sh and run.sh: packages, cross-built libraries, toolchain file, wine wrappers.
# Sourced (bash), not run. Everything here is idempotent; a warm call costs well under a second.

NOMINA_ROOT=${NOMINA_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
DEPS=${NOMINA_DEPS:-${HOME:-/root}/.cache/nomina-deps/mingw64}
JOBS=${JOBS:-$(nproc)}
export DEPS

# Cross-built library versions (the Debian bookworm sources). deps_stamp's leading tag is bumped
# whenever the way they are built changes, which forces a rebuild of $DEPS.
PCRE2_VER=10.42
FFI_VER=3.4.4
GTEST_VER=1.12.1
PCRE2_SHA256=c33b418e3b936ee3153de2c61cc638e7e4fe3156022a5c77d0711bcbb9d64f1f
FFI_SHA256=d66c56ad259a82cf2a9dfc408b32bf5da52371500b84745f7fb8b645712df676
# The image library FreeImage.dll (shipped beside the program) and the codecs it links statically.
PNG_VER=1.6.39
JPEG_VER=2.1.5
FREEIMAGE_VER=3.18.0+ds2
FREEIMAGE_DEB=3.18.0+ds2-9+deb12u1
PNG_SHA256=a00e9d2f2f664186e4202db9299397f851aea71b36a35e74910b8820e380d441
JPEG_SHA256=254f3642b04e309fee775123133c6464181addc150499561020312ec61c1bf7c
FREEIMAGE_SHA256=4425d04d4691084260848d67eb79949ea7c129d85c73a72066ba609fd3f3aa39
FREEIMAGE_DEB_SHA256=bbbbece2cfa2a7cc007e83119828766f429f6494f20bcee4793a9b2037c1d8d8
# SQLite, cross-built apart with a stamp of its own (sqlite_stamp), so that adding or bumping it
# never rebuilds the libraries above.
SQLITE_VER=3.40.1
SQLITE_DEB=3.40.1-2+deb12u2
SQLITE_SHA256=aaa776260ab4dc976db34aa7891819484c8676b5b2783123ebc6301e2ca5d655
SQLITE_DEB_SHA256=0843bc12e4364076477935ce313a6d0796fd899a989ff18ebb6545540e10e4ca

# xdotool and python3-dbfread: the acceptance runs type keys through the X server and read the
# tables back.
APT_REQUIRED=(
  g++ make cmake ninja-build ccache python3
  mingw-w64 libz-mingw-w64-dev
  wine64 fonts-wine xvfb xauth xdotool imagemagick
  python3-dbfread
  googletest libgtest-dev libgmock-dev
  zlib1g-dev libpcre2-dev libffi-dev
)
# SQLite natively; tcl makes the single-file source of the cross-built one.
APT_REQUIRED+=(libsqlite3-dev tcl)
# The PDF writer's tests read its files back with pdfinfo, pdftotext, pdffonts and pdftoppm.
APT_REQUIRED+=(poppler-utils)
# Wanted by later readers and fuzzing; skipped, with a note, where the archive lacks them.
APT_OPTIONAL=(libdbd-xbase-perl unzip zip clang libclang-rt-14-dev)
# The RTF reader the GTF tests read our RTF back with.
APT_OPTIONAL+=(unrtf)
# The office stand-ins' tests read their workbooks back with openpyxl and ssconvert.
APT_OPTIONAL+=(python3-openpyxl gnumeric)
# The type library compiler of the test ActiveX control (tools/activexcontrol).
APT_REQUIRED+=(mingw-w64-tools)
# The help file is compiled with chmcmd and read back with extract_chmLib; the pictures are made
# from the Tango icon set; the formula bench runs Lua beside our own.
APT_REQUIRED+=(fp-utils libchm-bin tango-icon-theme lua5.4)
# The pictures of the resource libraries are drawn with Pillow (tools/pictures), their type in
# DejaVu; openpyxl sees a workbook's pictures with Pillow too.
APT_REQUIRED+=(python3-pil fonts-dejavu-core)

log() { printf '== %s\n' "$*" >&2; }

pkg_installed() {
  [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]
}

pkg_available() {
  local cand
  cand=$(apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: *//p')
  [ -n "$cand" ] && [ "$cand" != "(none)" ]
}

apt_lists_present() {
  compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null
}

apt_update() {
  # A third-party entry that cannot be reached only warns; a broken archive shows up at install time.
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q </dev/null || log "apt-get update reported errors; going on"
}

ensure_packages() {
  local p missing=() optional=() updated=0
  for p in "${APT_REQUIRED[@]}"; do pkg_installed "$p" || missing+=("$p"); done
  for p in "${APT_OPTIONAL[@]}"; do pkg_installed "$p" || optional+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && [ ${#optional[@]} -eq 0 ] && return 0

  if ! apt_lists_present; then apt_update; updated=1; fi
  for p in "${optional[@]}"; do
    if pkg_available "$p"; then missing+=("$p"); else log "package $p is not in the archive; skipped"; fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  [ $updated -eq 1 ] || apt_update
  log "installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}" </dev/null
}

# Writes $2 to file $1 only when the content differs, so CMake does not see a touched toolchain file.
write_if_changed() {
  local file=$1 content=$2 mode=${3:-644}
  if [ ! -f "$file" ] || [ "$(cat "$file")" != "$content" ]; then
    mkdir -p "$(dirname "$file")"
    printf '%s\n' "$content" >"$file.tmp.$$"
    chmod "$mode" "$file.tmp.$$"
    mv -f "$file.tmp.$$" "$file"
  fi
}

# The toolchain file and the wine helpers of the win64 tree, from tools/win64/ into $DEPS, where
# every work tree on the machine finds them: the toolchain with $DEPS filled in, the helper
# scripts as they are (each says what it does).
write_toolchain() {
  local src=$NOMINA_ROOT/tools/win64 toolchain script
  toolchain=$(<"$src/toolchain.cmake.in")
  write_if_changed "$DEPS/toolchain.cmake" "${toolchain//@DEPS@/$DEPS}"
  for script in wine-run.sh wine-test.sh ctest-xvfb.sh; do
    write_if_changed "$DEPS/bin/$script" "$(<"$src/$script")" 755
  done
}

deps_stamp() {
  echo "r2 pcre2-$PCRE2_VER libffi-$FFI_VER googletest-$GTEST_VER libpng-$PNG_VER libjpeg-turbo-$JPEG_VER" \
    "freeimage-$FREEIMAGE_DEB $(x86_64-w64-mingw32-gcc-posix -dumpfullversion)"
}

deps_fresh() {
  [ -f "$DEPS/.stamp" ] && [ "$(cat "$DEPS/.stamp")" = "$(deps_stamp)" ] &&
    [ -f "$DEPS/lib/libpcre2-8.a" ] && [ -f "$DEPS/lib/libffi.a" ] && [ -f "$DEPS/lib/libgtest.a" ] &&
    [ -f "$DEPS/bin/FreeImage.dll" ]
}

ensure_deb_src() {
  if compgen -G '/var/lib/apt/lists/*_Sources*' >/dev/null; then return 0; fi
  local f=/etc/apt/sources.list.d/debian-src.sources mirror=""
  if [ ! -f "$f" ]; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      mirror=$(awk '/^URIs:/ && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
    fi
    if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
      mirror=$(awk '$1 == "deb" && $0 !~ /security/ {for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) {print $i; exit}}' /etc/apt/sources.list)
    fi
    mirror=${mirror:-http://deb.debian.org/debian}
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$mirror" >"$f"
  fi
  apt_update
}

# logged LOG CMD...: runs CMD with its output appended to LOG; shows the end of LOG if it fails.
logged() {
  local log=$1; shift
  "$@" >>"$log" 2>&1 || { local rc=$?; tail -n 60 "$log" >&2; log "failed: $* (log: $log)"; return $rc; }
}

# in_parallel FUNC...: runs each FUNC at once in a subshell of its own and waits for them all;
# names the ones that failed (each has already shown the end of its log) and fails if any did.
# The FUNCs chain their steps with && so that a failed step stops them wherever they are called.
in_parallel() {
  local f pids=() failed=() i=0
  for f in "$@"; do "$f" & pids+=($!); done
  for f in "$@"; do
    wait "${pids[i]}" || failed+=("$f")
    i=$((i + 1))
  done
  [ ${#failed[@]} -eq 0 ] || { log "failed: ${failed[*]}"; return 1; }
}

# The cross-built libraries and SQLite into $DEPS, each once per its stamp. They do not need one
# another, so they are built side by side (FreeImage after the codecs it links): on two cores
# SQLite's one long compile overlaps the libraries' configure scripts. Each keeps its own log.
build_cross_deps() {
  if deps_fresh && sqlite_fresh; then write_toolchain; return 0; fi
  # Other work trees on this machine share $DEPS: one builds, the others wait for it.
  local t0=$SECONDS work lockfd jobs=() rc=0
  mkdir -p "$(dirname "$DEPS")"
  exec {lockfd}>"$DEPS.lock"
  flock -n "$lockfd" || { log "waiting for another build of $DEPS"; flock "$lockfd"; }
  if ! deps_fresh; then
    log "building cross libraries into $DEPS"
    rm -rf "$DEPS"
    jobs+=(build_pcre2 build_ffi build_gtest build_image_library)
  fi
  sqlite_fresh || { log "building SQLite into $DEPS"; jobs+=(build_sqlite); }
  mkdir -p "$DEPS"
  write_toolchain
  if [ ${#jobs[@]} -gt 0 ]; then
    ensure_deb_src
    work=$(mktemp -d)
    (cd "$work" && fetch_cross_sources "${jobs[@]}" && in_parallel "${jobs[@]}") || rc=$?
    if [ $rc -ne 0 ]; then exec {lockfd}>&-; log "cross libraries failed (logs: $work)"; return $rc; fi
    rm -rf "$work"
    case " ${jobs[*]} " in *" build_pcre2 "*) deps_stamp >"$DEPS/.stamp" ;; esac
    case " ${jobs[*]} " in *" build_sqlite "*) sqlite_stamp >"$DEPS/.stamp-sqlite" ;; esac
    log "cross libraries ready ($((SECONDS - t0)) s)"
  fi
  exec {lockfd}>&-
}

# fetch_cross_sources JOB...: the Debian sources the given build jobs need, checked and unpacked
# in the current folder, fetched by one apt-get call.
fetch_cross_sources() {
  local pkgs=() sums=""
  case " $* " in *" build_pcre2 "*)
    pkgs+=(pcre2 libffi libpng1.6 libjpeg-turbo freeimage)
    sums+="$PCRE2_SHA256  pcre2_$PCRE2_VER.orig.tar.gz
$FFI_SHA256  libffi_$FFI_VER.orig.tar.gz
$PNG_SHA256  libpng1.6_$PNG_VER.orig.tar.gz
$JPEG_SHA256  libjpeg-turbo_$JPEG_VER.orig.tar.gz
$FREEIMAGE_SHA256  freeimage_$FREEIMAGE_VER.orig.tar.xz
$FREEIMAGE_DEB_SHA256  freeimage_$FREEIMAGE_DEB.debian.tar.xz
" ;;
  esac
  case " $* " in *" build_sqlite "*)
    pkgs+=("sqlite3=$SQLITE_DEB")
    sums+="$SQLITE_SHA256  sqlite3_$SQLITE_VER.orig.tar.xz
$SQLITE_DEB_SHA256  sqlite3_$SQLITE_DEB.debian.tar.xz
" ;;
  esac
  logged apt-source.log apt-get source -q --download-only "${pkgs[@]}" </dev/null &&
    logged apt-source.log sha256sum --strict -c <<<"${sums%$'\n'}"
}

# apply_deb_patches SRC LOG: the Debian patches under SRC/debian/patches, in series order.
apply_deb_patches() {
  local src=$1 log=$2 p
  while read -r p; do
    case $p in ''|'#'*) continue ;; esac
    logged "$log" patch -p1 -d "$src" -i "debian/patches/$p" || return
  done <"$src/debian/patches/series"
}

# Each build_* job runs in the shared work folder and installs static libraries into $DEPS.
build_pcre2() {
  tar xzf "pcre2_$PCRE2_VER.orig.tar.gz" &&
    logged b-pcre2.log cmake -S "pcre2-$PCRE2_VER" -B b-pcre2 -G Ninja -DCMAKE_TOOLCHAIN_FILE="$DEPS/toolchain.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$DEPS" -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON \
      -DPCRE2_BUILD_PCRE2_8=ON -DPCRE2_BUILD_PCRE2_16=OFF -DPCRE2_BUILD_PCRE2_32=OFF -DPCRE2_SUPPORT_JIT=ON \
      -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF &&
    logged b-pcre2.log cmake --build b-pcre2 -j "$JOBS" &&
    logged b-pcre2.log cmake --install b-pcre2
}

build_ffi() {
  tar xzf "libffi_$FFI_VER.orig.tar.gz" && mkdir b-ffi && (
    cd b-ffi &&
      logged ../b-ffi.log "../libffi-$FFI_VER/configure" --host=x86_64-w64-mingw32 --prefix="$DEPS" \
        --enable-static --disable-shared --disable-docs --disable-multi-os-directory \
        CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix &&
      logged ../b-ffi.log make -j"$JOBS" &&
      logged ../b-ffi.log make install
  )
}

build_gtest() {
  logged b-gtest.log cmake -S /usr/src/googletest -B b-gtest -G Ninja -DCMAKE_TOOLCHAIN_FILE="$DEPS/toolchain.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$DEPS" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON &&
    logged b-gtest.log cmake --build b-gtest -j "$JOBS" &&
    logged b-gtest.log cmake --install b-gtest
}

# SQLite: the Debian source with its patches, its single-file source made by the host's configure
# (tclsh), and that one file compiled by the cross compiler.
build_sqlite() {
  local src=sqlite3-$SQLITE_VER
  tar xJf "sqlite3_$SQLITE_VER.orig.tar.xz" &&
    tar xJf "sqlite3_$SQLITE_DEB.debian.tar.xz" -C "$src" &&
    apply_deb_patches "$src" b-sqlite.log &&
    mkdir b-sqlite && (
      cd b-sqlite &&
        logged ../b-sqlite.log "../$src/configure" &&
        logged ../b-sqlite.log make -j"$JOBS" sqlite3.c &&
        logged ../b-sqlite.log x86_64-w64-mingw32-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION \
          -c sqlite3.c -o sqlite3.o &&
        logged ../b-sqlite.log x86_64-w64-mingw32-ar rcs libsqlite3.a sqlite3.o &&
        mkdir -p "$DEPS/lib" "$DEPS/include" &&
        install -m 644 libsqlite3.a "$DEPS/lib/" &&
        install -m 644 sqlite3.h "$DEPS/include/"
    )
}

sqlite_stamp() {
  echo "s1 sqlite-$SQLITE_DEB $(x86_64-w64-mingw32-gcc-posix -dumpfullversion)"
}

sqlite_fresh() {
  [ -f "$DEPS/.stamp-sqlite" ] && [ "$(cat "$DEPS/.stamp-sqlite")" = "$(sqlite_stamp)" ] &&
    [ -f "$DEPS/lib/libsqlite3.a" ] && [ -f "$DEPS/include/sqlite3.h" ]
}

# FreeImage.dll into $DEPS/bin: static libjpeg-turbo (no SIMD: no nasm here) and libpng, then the
# FreeImage sources with the package's patches in series order, built by our own CMake list
# (tools/freeimage) with zlib from the toolchain.
build_image_library() {
  local tcf=$DEPS/toolchain.cmake fisrc
  local zlib=(-DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include)
  tar xzf "libpng1.6_$PNG_VER.orig.tar.gz" &&
    tar xzf "libjpeg-turbo_$JPEG_VER.orig.tar.gz" &&
    mkdir freeimage &&
    tar xJf "freeimage_$FREEIMAGE_VER.orig.tar.xz" -C freeimage || return
  fisrc=$(echo freeimage/*/)
  tar xJf "freeimage_$FREEIMAGE_DEB.debian.tar.xz" -C "$fisrc" &&
    apply_deb_patches "$fisrc" b-freeimage.log &&

    logged b-jpeg.log cmake -S "libjpeg-turbo-$JPEG_VER" -B b-jpeg -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tcf" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$DEPS" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
      -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DCMAKE_CROSSCOMPILING_EMULATOR= &&
    logged b-jpeg.log cmake --build b-jpeg -j "$JOBS" &&
    logged b-jpeg.log cmake --install b-jpeg &&

    logged b-png.log cmake -S "libpng-$PNG_VER" -B b-png -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tcf" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$DEPS" -DPNG_SHARED=OFF -DPNG_STATIC=ON \
      -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF "${zlib[@]}" &&
    logged b-png.log cmake --build b-png -j "$JOBS" &&
    logged b-png.log cmake --install b-png &&

    logged b-freeimage.log cmake -S "$NOMINA_ROOT/tools/freeimage" -B b-freeimage -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$tcf" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$DEPS" \
      -DFREEIMAGE_SOURCE="$PWD/$fisrc" "${zlib[@]}" &&
    logged b-freeimage.log cmake --build b-freeimage -j "$JOBS" &&
    logged b-freeimage.log cmake --install b-freeimage
}

# configure_tree NAME [cmake args...]: configures build/NAME with Ninja (output in build/NAME/configure.log).
# Warnings fail the build with WERROR=1, which a CI run (CI=true) sets unless told otherwise.
configure_tree() {
  local name=$1; shift
  local dir=$NOMINA_ROOT/build/$name werror=OFF
  [ "${WERROR:-$([ "${CI:-}" = true ] && echo 1)}" = 1 ] && werror=ON
  mkdir -p "$dir"
  cmake -S "$NOMINA_ROOT" -B "$dir" -G Ninja -DNOMINA_WERROR=$werror "$@" >"$dir/configure.log" 2>&1 ||
    { cat "$dir/configure.log"; return 1; }
}

build_tree() {
  local name=$1; shift
  cmake --build "$NOMINA_ROOT/build/$name" -j "$JOBS" "$@"
}

# The win64 programs link the whole run-time statically; with full debug information each one
# weighs 100-190 MB and the tree 2.7 GB, so they carry none (tests under wine show no source lines).
configure_win64() {
  configure_tree win64 -DCMAKE_TOOLCHAIN_FILE="$DEPS/toolchain.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2"
}

# free_gib DIR: whole gibibytes free on DIR's file system.
free_gib() { df -Pk "$1" | awk 'NR==2 {print int($4 / 1048576)}'; }

# count_cases DIR: "passed failed skipped" over the suites' reports in DIR.
count_cases() { python3 "$NOMINA_ROOT/tools/count_cases.py" "$1"; }
