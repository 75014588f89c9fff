# Shared by the set-up scripts: installs the Debian/Ubuntu packages that are missing, with sudo when
# not root, and configures and builds a CMake preset. Source it; do not run it.

KORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Packages for building and testing the calculator and its window; Python and Chromium read and
# draw the batch tool's calculation sheet in its tests. The batch tool reads and writes Excel
# workbooks with libxlsxwriter, minizip and expat; openpyxl and LibreOffice read its workbooks back
# in the tests. Qt's lupdate and lrelease make and compile the catalogue of the batch tool's
# messages.
KORVANE_BUILD_PACKAGES=(g++ make cmake pkg-config libgtest-dev libfmt-dev qt6-base-dev libgl-dev
                        qt6-l10n-tools libxlsxwriter-dev libminizip-dev libexpat1-dev zlib1g-dev
                        fonts-wqy-microhei python3 chromium python3-openpyxl libreoffice-calc-nogui)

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
