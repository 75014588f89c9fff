# Shared by the set-up scripts: installs the Debian/Ubuntu packages that are missing, with sudo when
# not root, and configures and builds a CMake preset. Source it; do not run it.

KORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Packages for building and testing the calculator and its window; Python and Chromium read and
# draw the batch tool's calculation sheet in its tests. The batch tool reads and writes Excel
# workbooks with libxlsxwriter, minizip and expat; libxlsxwriter is built from its source package,
# which dpkg-dev unpacks (korvane_xlsxwriter), and the distribution's own is the fallback. openpyxl
# and LibreOffice (through its Python bridge, python3-uno) read its workbooks back in the tests. Qt's lupdate and lrelease make and compile
# the catalogue of the batch tool's messages.
KORVANE_BUILD_PACKAGES=(g++ make cmake pkg-config libgtest-dev libfmt-dev qt6-base-dev libgl-dev
                        qt6-l10n-tools dpkg-dev libxlsxwriter-dev libminizip-dev libexpat1-dev
                        zlib1g-dev fonts-wqy-microhei python3 chromium python3-openpyxl libreoffice-calc-nogui
                        python3-uno)

korvane_cache_dir() {
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/korvane"
}

korvane_sudo() {
    if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

# Source packages need a deb-src entry. When apt has none (it finds no libxlsxwriter source), one
# is written beside the machine's own entries, with the same addresses, suites and keys.
korvane_ensure_deb_src() {
    apt-cache showsrc libxlsxwriter 2>/dev/null | grep -q '^Package: libxlsxwriter' && return 0
    local list=/etc/apt/sources.list.d/korvane-deb-src.sources tmp
    tmp=$(mktemp)
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $f ]] || continue
        # One-line entries: "deb [options] URI suite components" becomes a deb-src stanza.
        awk '$1 == "deb" {
                opts = ""; i = 2
                if ($2 ~ /^\[/) { while ($i !~ /\]$/) { opts = opts " " $i; i++ } opts = opts " " $i; i++ }
                uri = $i; suite = $(i + 1); comps = ""
                for (j = i + 2; j <= NF; j++) comps = comps (comps == "" ? "" : " ") $j
                print "Types: deb-src"; print "URIs: " uri; print "Suites: " suite
                print "Components: " comps
                if (match(opts, /signed-by=[^] ]+/))
                    print "Signed-By: " substr(opts, RSTART + 10, RLENGTH - 10)
                print ""
             }' "$f" >>"$tmp"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f $f && $f != "$list" ]] || continue
        # deb822 stanzas: the enabled ones of type deb, copied with their type set to deb-src.
        awk 'BEGIN { RS = ""; FS = "\n" }
             {
                 deb = 0; off = 0; out = ""
                 for (i = 1; i <= NF; i++) {
                     line = $i
                     if (line ~ /^#/) continue
                     if (line ~ /^Types:/ && line ~ /[ \t]deb([ \t]|$)/) { deb = 1; line = "Types: deb-src" }
                     if (line ~ /^Enabled:[ \t]*no/) off = 1
                     out = out line "\n"
                 }
                 if (deb && !off) print out
             }' "$f" >>"$tmp"
    done
    echo "korvane: adding source package entries in $list" >&2
    korvane_sudo install -m 644 "$tmp" "$list"
    rm -f "$tmp"
    korvane_sudo apt-get update -qq
}

korvane_source_version() {
    apt-cache showsrc "$1" | awk '/^Version:/ { print $2; exit }'
}
# libxlsxwriter's build options, on Linux and for Windows: static, on the system's (or the Windows
# build's) minizip, and with its own shortest round-trip number text (emyg_dtoa), so that every
# number of a workbook reads back as the very double written; without it the library writes
# "%.16G", which loses the 17th digit that some doubles need.
KORVANE_XLSXWRITER_CONFIGURE=(-DBUILD_SHARED_LIBS=OFF -DUSE_SYSTEM_MINIZIP=ON -DUSE_DTOA_LIBRARY=ON
                              -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF)

# libxlsxwriter for the Linux builds, from the distribution's source package with the options above,
# into the cache folder, keyed on the source's version, the options, the compiler and this function;
# prints the install prefix. The CMake build calls it (cmake/xlsxwriter.cmake). One build at a time:
# builds of several presets, or of several work trees, share the folder.
korvane_xlsxwriter() {
    local key prefix work status=0 cache
    cache=$(korvane_cache_dir)
    mkdir -p "$cache"
    exec {lock}>"$cache/xlsxwriter.lock"
    flock "$lock"
    korvane_ensure_packages dpkg-dev cmake gcc libminizip-dev zlib1g-dev >&2 &&
        korvane_ensure_deb_src >&2 || status=$?
    if [[ $status -eq 0 ]]; then
        key=$({
            korvane_source_version libxlsxwriter
            printf '%s\n' "${KORVANE_XLSXWRITER_CONFIGURE[@]}"
            gcc --version | head -1
            declare -f korvane_xlsxwriter
        } | sha256sum | cut -c1-16)
        prefix=$cache/xlsxwriter-$key
    fi
    if [[ $status -eq 0 && ! -f $prefix/.complete ]]; then
        rm -rf "$prefix"
        work=$(mktemp -d "${TMPDIR:-/tmp}/korvane-xlsxwriter.XXXXXX")
        chmod 755 "$work"  # apt downloads as its own user
        echo "korvane: building libxlsxwriter in $work" >&2
        # Debian's hardening flags, as its own package is built with. Each step on the one before
        # (set -e would be ignored on the left of ||).
        (cd "$work" &&
         apt-get source -qq "libxlsxwriter=$(korvane_source_version libxlsxwriter)" &&
         cmake -S "$(find . -maxdepth 1 -type d -name 'libxlsxwriter-*' | head -1)" -B build \
             -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
             -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
             -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) -fstack-protector-strong" \
             "${KORVANE_XLSXWRITER_CONFIGURE[@]}" &&
         cmake --build build --parallel 4 &&
         cmake --install build) >"$work.log" 2>&1 || status=$?
        if [[ $status -eq 0 ]]; then
            touch "$prefix/.complete"
            rm -rf "$work" "$work.log"
        else
            tail -20 "$work.log" >&2
            echo "korvane: the libxlsxwriter build failed; its log is $work.log" >&2
        fi
    fi
    exec {lock}>&-
    [[ $status -eq 0 ]] && echo "$prefix"
    return "$status"
}

korvane_ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "korvane: installing ${missing[*]}" >&2
    local sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

korvane_build() {
    local preset=$1
    shift
    (cd "$KORVANE_ROOT" && cmake --preset "$preset" "$@" >/dev/null &&
        cmake --build --preset "$preset" -j "$(nproc)")
}
