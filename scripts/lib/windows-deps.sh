# What the Windows build needs beyond the cross compiler: Qt 6 base cross-built from the
# distribution's own source package, of exactly the version of the host's Qt tools (which the cross
# build uses as its host tools), and GoogleTest from the distribution's sources. Both are kept in the
# user's cache folder, keyed on what went into them. Source it after packages.sh;
# korvane_windows_qt and korvane_windows_gtest print their install prefixes.

# Only what Korvane needs: Core, Gui, Widgets, Test, the windows and offscreen platforms and the JPEG
# image format. Debian's source drops the wintab sources, hence no tablet events; without Direct2D
# the DirectWrite 3 font engine has no user either.
KORVANE_QT_CONFIGURE=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DQT_GENERATE_SBOM=OFF -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_icu=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
    -DFEATURE_jpeg=ON -DFEATURE_system_jpeg=OFF -DFEATURE_png=ON -DFEATURE_system_png=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_zstd=OFF
    -DFEATURE_sql_sqlite=OFF -DFEATURE_gif=OFF -DFEATURE_ico=ON
)
KORVANE_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine64 wine xvfb xauth xdotool googletest
                          qt6-base-dev-tools dpkg-dev ninja-build perl python3 zip unzip)

# The cache key: the Qt version, the configure options and the compiler version, so that any change
# of one of them builds afresh.
korvane_qt_key() {
    local toolchain=$1
    {
        dpkg-query -W -f='${Version}\n' qt6-base-dev-tools
        printf '%s\n' "${KORVANE_QT_CONFIGURE[@]}"
        x86_64-w64-mingw32-g++-posix --version | head -1
        cat "$toolchain"
    } | sha256sum | cut -c1-16
}

korvane_windows_qt() {
    local toolchain=$KORVANE_ROOT/cmake/mingw-w64-x86_64.cmake
    local version key prefix work
    version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
    key=$(korvane_qt_key "$toolchain")
    prefix=$(korvane_cache_dir)/qt-${version%%+*}-mingw-$key
    if [[ -f $prefix/.complete ]]; then
        echo "$prefix"
        return 0
    fi
    korvane_ensure_deb_src
    rm -rf "$prefix"
    work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-qt.XXXXXX")
    chmod 755 "$work"  # apt downloads as its own user
    echo "korvane: building Qt $version for Windows in $work (about 45 CPU-minutes)" >&2
    (
        cd "$work"
        apt-get source -qq "qt6-base=$version" >&2
        local src
        src=$(find . -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
        cmake -S "$src" -B build -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DQT_HOST_PATH=/usr \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
            -DCMAKE_INSTALL_PREFIX="$prefix" \
            "${KORVANE_QT_CONFIGURE[@]}" >"$work/configure.log" 2>&1 ||
            { tail -40 "$work/configure.log" >&2; exit 1; }
        cmake --build build --parallel "$(nproc)" >"$work/build.log" 2>&1 ||
            { grep -m 20 -B 5 'error' "$work/build.log" >&2; tail -20 "$work/build.log" >&2; exit 1; }
        cmake --install build >"$work/install.log" 2>&1 || { tail -20 "$work/install.log" >&2; exit 1; }
    ) || { echo "korvane: the Qt build failed; its logs are in $work" >&2; return 1; }
    touch "$prefix/.complete"
    rm -rf "$work"
    echo "$prefix"
}

korvane_windows_gtest() {
    local toolchain=$KORVANE_ROOT/cmake/mingw-w64-x86_64.cmake
    local key prefix work
    key=$({
        dpkg-query -W -f='${Version}\n' googletest
        x86_64-w64-mingw32-g++-posix --version | head -1
        cat "$toolchain"
    } | sha256sum | cut -c1-16)
    prefix=$(korvane_cache_dir)/gtest-mingw-$key
    if [[ -f $prefix/.complete ]]; then
        echo "$prefix"
        return 0
    fi
    rm -rf "$prefix"
    work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-gtest.XXXXXX")
    echo "korvane: building GoogleTest for Windows" >&2
    (cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
         -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -Dgtest_disable_pthreads=OFF &&
     cmake --build "$work" && cmake --install "$work") >"$work.log" 2>&1 ||
        { tail -30 "$work.log" >&2; return 1; }
    rm -rf "$work" "$work.log"
    touch "$prefix/.complete"
    echo "$prefix"
}

# The workbook libraries, static, from the distribution's source packages into one prefix: zlib,
# minizip (zlib's unzip and zip), expat and libxlsxwriter, which is built on that minizip so that
# the program links one copy of it. Static, so that the programs ship no DLL of theirs.
KORVANE_WORKBOOK_SOURCES=(zlib minizip expat libxlsxwriter)

korvane_windows_workbook_libs() {
    local toolchain=$KORVANE_ROOT/cmake/mingw-w64-x86_64.cmake
    local key prefix work package
    korvane_ensure_deb_src
    key=$({
        for package in "${KORVANE_WORKBOOK_SOURCES[@]}"; do korvane_source_version "$package"; done
        printf '%s\n' "${KORVANE_XLSXWRITER_CONFIGURE[@]}"
        x86_64-w64-mingw32-gcc-posix --version | head -1
        cat "$toolchain"
        declare -f korvane_windows_workbook_libs korvane_build_workbook_libs korvane_static_library
    } | sha256sum | cut -c1-16)
    prefix=$(korvane_cache_dir)/workbook-libs-mingw-$key
    if [[ -f $prefix/.complete ]]; then
        echo "$prefix"
        return 0
    fi
    rm -rf "$prefix"
    work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-workbook-libs.XXXXXX")
    chmod 755 "$work"  # apt downloads as its own user
    echo "korvane: building zlib, minizip, expat and libxlsxwriter for Windows in $work" >&2
    # Not on the left of ||, where the shell would ignore set -e.
    local status=0
    (set -e; cd "$work"; korvane_build_workbook_libs "$toolchain" "$prefix") >"$work/build.log" 2>&1 ||
        status=$?
    if [[ $status -ne 0 ]]; then
        tail -40 "$work/build.log" >&2
        echo "korvane: the workbook libraries' build failed; its log is $work/build.log" >&2
        return 1
    fi
    touch "$prefix/.complete"
    rm -rf "$work"
    echo "$prefix"
}

# A static library of the C files FILE.c of folder `src` given after --, compiled for Windows with
# the flags before --.
korvane_static_library() {
    local src=$1 library=$2 flags=() objects=() file
    shift 2
    while [[ $1 != -- ]]; do flags+=("$1"); shift; done
    shift
    for file in "$@"; do
        x86_64-w64-mingw32-gcc-posix -O2 "${flags[@]}" -c "$src/$file.c" -o "$src/$file.o"
        objects+=("$src/$file.o")
    done
    x86_64-w64-mingw32-ar rcs "$library" "${objects[@]}"
}

# In the current folder: each source unpacked, built and installed into `prefix`.
korvane_build_workbook_libs() {
    local toolchain=$1 prefix=$2 package src
    local cmake_cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
                       -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
                       -DCMAKE_PREFIX_PATH="$prefix")
    for package in "${KORVANE_WORKBOOK_SOURCES[@]}"; do
        apt-get source -qq "$package=$(korvane_source_version "$package")"
    done
    mkdir -p "$prefix/include/minizip" "$prefix/lib"

    # zlib: its library's sources compiled as its makefile does (the source package has no
    # makefile for MinGW), static.
    src=$(find . -maxdepth 1 -type d -name 'zlib-*' | head -1)
    korvane_static_library "$src" "$prefix/lib/libz.a" -I"$src" -- adler32 compress crc32 \
        deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil
    install -m 644 "$src/zlib.h" "$src/zconf.h" "$prefix/include"

    # minizip: the package's sources compiled as its makefile does, with the Windows file calls.
    src=$(find . -maxdepth 1 -type d -name 'minizip-*' | head -1)
    korvane_static_library "$src" "$prefix/lib/libminizip.a" -I"$prefix/include" -- \
        ioapi unzip zip mztools iowin32
    install -m 644 "$src"/{ioapi,unzip,zip,mztools,iowin32,crypt}.h "$prefix/include/minizip"

    # expat: its CMake build, static, without its tools, examples and tests, and without document
    # type declarations, which no workbook has and the reader refuses (the distribution's patches
    # also take XML_DTD for a number, which its CMake build does not give).
    src=$(find . -maxdepth 1 -type d -name 'expat-*' | head -1)
    cmake -S "$src/expat" -B expat-build "${cmake_cross[@]}" -DEXPAT_SHARED_LIBS=OFF \
        -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
        -DEXPAT_BUILD_DOCS=OFF -DEXPAT_MSVC_STATIC_CRT=OFF -DEXPAT_DTD=OFF
    cmake --build expat-build
    cmake --install expat-build

    # libxlsxwriter: its CMake build on the minizip above.
    src=$(find . -maxdepth 1 -type d -name 'libxlsxwriter-*' | head -1)
    cmake -S "$src" -B xlsxwriter-build "${cmake_cross[@]}" "${KORVANE_XLSXWRITER_CONFIGURE[@]}" \
        -DZLIB_ROOT="$prefix" -DMINIZIP_INCLUDE_DIRS="$prefix/include/minizip"
    cmake --build xlsxwriter-build
    cmake --install xlsxwriter-build
}
