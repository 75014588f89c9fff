#!/usr/bin/env bash
# Builds Korvane's Debian package from the release preset, in build/deb so that the other builds stay
# as they are, and proves it in a fresh Debian 12 root: apt installs it there with its Depends
# alone, korvane-batch runs the sample schedule and must write what this machine's build writes,
# no program or platform plugin may miss a library, and korvane must keep running on Qt's offscreen
# platform and show its window on an X server. Then the Recommends are installed and must bring a
# Chinese face and the toolkit's Chinese texts. The manual pages must show every option of the
# help, in English and in Chinese, and korvane-batch must answer in Chinese under a Chinese locale.
# The desktop entry and its AppStream entry are validated, and lintian must find no error and no
# warning (its findings are shown).
#
# Runs as root, or as a user who may use sudo (only the root's part runs through it). The minimal
# root is made once with debootstrap from this machine's Debian mirror (KORVANE_DEBIAN_MIRROR
# overrides it) and kept as a tarball in ${XDG_CACHE_HOME:-~/.cache}/korvane/, with the packages apt
# fetched into it; each run unpacks a copy. Delete the tarball to make a new root.
#   scripts/deb.sh
set -euo pipefail
source "$(dirname "$0")/lib/packages.sh"
start=$SECONDS

suite=bookworm
build=$KORVANE_ROOT/build/deb
cache=${XDG_CACHE_HOME:-$HOME/.cache}/korvane
base=$cache/debian-$suite-minbase.tar.gz
apt_cache=$cache/debian-$suite-apt-archives

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
as_root() { "${sudo[@]}" "$@"; }
say() { echo "deb: $*" >&2; }
fail() {
    say "FAILED: $*"
    exit 1
}

# The first URI of a deb stanza for the suite in apt's own sources (the deb822 file, else the
# one-line list), so the root comes from wherever this machine already gets its packages.
debian_mirror() {
    if [[ -n ${KORVANE_DEBIAN_MIRROR:-} ]]; then
        echo "$KORVANE_DEBIAN_MIRROR"
    elif [[ -r /etc/apt/sources.list.d/debian.sources ]]; then
        awk -v suite="$suite" '
            function stanza_end() {
                if (!done && is_deb && has_suite && uri != "") { print uri; done = 1 }
                uri = ""; is_deb = 0; has_suite = 0
            }
            /^[[:space:]]*#/ { next }
            /^[[:space:]]*$/ { stanza_end(); next }
            tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") is_deb = 1 }
            tolower($1) == "uris:" { uri = $2 }
            tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == suite) has_suite = 1 }
            END { stanza_end() }' /etc/apt/sources.list.d/debian.sources
    elif [[ -r /etc/apt/sources.list ]]; then
        sed -E 's/\[[^]]*\]//' /etc/apt/sources.list |
            awk -v suite="$suite" '$1 == "deb" && $3 == suite { print $2; exit }'
    fi
}

korvane_ensure_packages "${KORVANE_BUILD_PACKAGES[@]}" dpkg-dev file debootstrap \
    debian-archive-keyring desktop-file-utils lintian xvfb xdotool appstream

# The package, from a build that builds no tests.
(cd "$KORVANE_ROOT" && cmake --preset release -B "$build" -DKORVANE_BUILD_TESTS=OFF >/dev/null)
cmake --build "$build" -j "$(nproc)"
rm -f "$build"/korvane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
version=$("$build/batch/korvane-batch" --version | awk '{ print $2 }')
deb=$build/korvane_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "cpack made no $(basename "$deb"): $(ls "$build"/*.deb 2>/dev/null)"
say "$(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends)"
say "$(basename "$deb"): Recommends: $(dpkg-deb -f "$deb" Recommends)"

work=$(mktemp -d "${TMPDIR:-/var/tmp}/korvane-deb.XXXXXX")
xvfb_pid=
window_pid=
mounted_under_work() {
    awk -v w="$work/" 'index($5, w) == 1 { print $5 }' /proc/self/mountinfo
}
cleanup() {
    local status=$? mount
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    # A window still open in the root ends with its X server, and at the latest by its timeout; its
    # files and mounts stay until then.
    [[ -z $window_pid ]] || wait "$window_pid" 2>/dev/null || true
    # Deepest first; debootstrap's own mounts of a failed run are among them. Nothing is deleted
    # while anything under the folder is still mounted: that would reach into the machine's /dev.
    for mount in $(mounted_under_work | sort -r); do
        as_root umount "$mount" 2>/dev/null || as_root umount -l "$mount" || true
    done
    if [[ -n $(mounted_under_work) ]]; then
        say "left $work in place: something is still mounted under it"
    else
        as_root rm -rf --one-file-system "$work"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Checks on this machine: the desktop entry as installed, and lintian.
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
desktop-file-validate "$work/unpacked/usr/share/applications/korvane.desktop" ||
    fail "desktop-file-validate found errors in the desktop entry"
appstreamcli validate --no-net --pedantic "$work"/unpacked/usr/share/metainfo/*.metainfo.xml >&2 ||
    fail "appstreamcli found faults in the AppStream entry"
say "lintian:"
lintian --pedantic "$deb" 2>&1 | grep -v 'running with root privileges' >"$work/lintian.txt" || true
sed 's/^/  /' "$work/lintian.txt" >&2
! grep -E '^[EW]: ' "$work/lintian.txt" >/dev/null || fail "lintian found errors or warnings"
say "lintian: no error and no warning"

if [[ ! -f $base ]]; then
    mirror=$(debian_mirror)
    [[ -n $mirror ]] || fail "no '$suite' source in apt's sources; set KORVANE_DEBIAN_MIRROR"
    say "making the Debian $suite root from $mirror (once; kept in $base)"
    as_root debootstrap --variant=minbase "$suite" "$work/base" "$mirror" >"$work/debootstrap.log" 2>&1 ||
        { tail -n 20 "$work/debootstrap.log" >&2; fail "debootstrap"; }
    # The root gets this machine's sources too (updates and security), when they are for Debian.
    if [[ -z ${KORVANE_DEBIAN_MIRROR:-} && -r /etc/apt/sources.list.d/debian.sources ]]; then
        as_root cp /etc/apt/sources.list.d/debian.sources "$work/base/etc/apt/sources.list.d/"
        as_root rm -f "$work/base/etc/apt/sources.list"
    fi
    as_root cp /etc/resolv.conf "$work/base/etc/resolv.conf"
    # With the package lists, so that a run's update fetches only what changed, and without
    # debootstrap's own downloads, which no run needs again.
    as_root chroot "$work/base" apt-get -qq update
    as_root chroot "$work/base" apt-get clean
    mkdir -p "$cache"
    # Written through this shell, so that the tarball belongs to whoever runs the script.
    as_root tar -C "$work/base" --numeric-owner -cf - . | gzip -1 >"$base.part"
    mv "$base.part" "$base"
    as_root rm -rf --one-file-system "$work/base"
fi

root=$work/root
as_root mkdir "$root"
as_root tar -C "$root" --numeric-owner -xzpf "$base"
as_root cp /etc/resolv.conf "$root/etc/resolv.conf"
as_root mount -t proc proc "$root/proc"
as_root mount --bind /dev "$root/dev"
if [[ -d $apt_cache ]]; then
    as_root find "$apt_cache" -maxdepth 1 -name '*.deb' -exec cp -t "$root/var/cache/apt/archives" {} +
fi

in_root() {
    as_root chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
        HOME=/root DEBIAN_FRONTEND=noninteractive "$@"
}

# Depends alone: a machine that installs no recommended package must still run both programs.
as_root cp "$deb" "$KORVANE_ROOT/samples/schedule.csv" "$root/tmp/"
as_root chmod 644 "$root/tmp/$(basename "$deb")"
in_root apt-get -qq update
in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >"$work/install.log" 2>&1 ||
    { tail -n 30 "$work/install.log" >&2; fail "apt could not install the package"; }
say "installed in a fresh $suite root with $(grep -c '^Setting up' "$work/install.log") packages"

shown=$(in_root korvane-batch --version)
[[ $shown == "korvane-batch $version" ]] || fail "korvane-batch --version says '$shown'"
say "korvane-batch --version: $shown"

host_status=0
"$build/batch/korvane-batch" "$KORVANE_ROOT/samples/schedule.csv" >"$work/host.csv" || host_status=$?
root_status=0
in_root korvane-batch /tmp/schedule.csv >"$work/root.csv" || root_status=$?
cmp -s "$work/host.csv" "$work/root.csv" ||
    { diff "$work/host.csv" "$work/root.csv" | head -n 20 >&2; fail "the schedule's results differ"; }
[[ $host_status == "$root_status" ]] ||
    fail "korvane-batch ended with $root_status in the root, $host_status here"
say "schedule: $(($(wc -l <"$work/root.csv") - 1)) rows, exit status $root_status, same as this machine's build"

# The platform plugins are loaded at run time, so ldd of the program alone does not reach them.
in_root sh -c 'ldd /usr/bin/korvane /usr/bin/korvane-batch \
    /usr/lib/*/qt6/plugins/platforms/libqxcb.so /usr/lib/*/qt6/plugins/platforms/libqoffscreen.so \
    /usr/lib/*/qt6/plugins/xcbglintegrations/*.so' >"$work/ldd.txt" 2>&1 ||
    { cat "$work/ldd.txt" >&2; fail "ldd"; }
! grep 'not found' "$work/ldd.txt" >&2 || fail "libraries not found"
say "ldd: every library of korvane, korvane-batch and the xcb and offscreen plugins resolves"

# Starts the window for a few seconds in a home folder of its own; 124 is timeout's status for a
# program that was still running.
run_window() {
    local seconds=$1
    shift
    # shellcheck disable=SC2016 # expanded by the root's shell
    in_root "$@" sh -c 'home=$(mktemp -d); status=0
        HOME=$home XDG_RUNTIME_DIR=$home timeout "$1" korvane 2>/tmp/korvane.err || status=$?
        rm -rf "$home"; exit $status' sh "$seconds"
}
# What the window program said on standard error, for the log; it is not judged.
window_said() {
    in_root cat /tmp/korvane.err | sed "s/^/  korvane ($1): /" >&2
}
status=0
run_window 5 QT_QPA_PLATFORM=offscreen || status=$?
[[ $status == 124 ]] || { in_root cat /tmp/korvane.err >&2; fail "korvane on offscreen ended with $status"; }
window_said offscreen
say "korvane: kept running for 5 s on the offscreen platform"

# On an X server of this machine, whose socket the root shares: the window must be mapped.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do
    [[ -s $work/display ]] && break
    sleep 0.2
done
display=:$(head -n 1 "$work/display")
[[ $display != : ]] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
as_root mkdir -p "$root/tmp/.X11-unix"
as_root mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
run_window 6 DISPLAY="$display" QT_QPA_PLATFORM=xcb &
window_pid=$!
mapped=$(DISPLAY=$display timeout 5 xdotool search --sync --onlyvisible --name '^Korvane$' 2>/dev/null |
    head -n 1) || true
status=0
wait "$window_pid" || status=$?
[[ $status == 124 ]] || { in_root cat /tmp/korvane.err >&2; fail "korvane on xcb ended with $status"; }
[[ -n $mapped ]] || { in_root cat /tmp/korvane.err >&2; fail "korvane showed no window on xcb"; }
window_said xcb
say "korvane: showed its window on an X server (xcb) and kept running for 6 s"

# The Recommends (the first choice of each): a Chinese face for the captions, and the toolkit's
# own texts in Chinese.
mapfile -t recommended < <(dpkg-deb -f "$deb" Recommends | tr ',' '\n' | sed -E 's/\|.*//; s/\(.*\)//; s/ //g')
in_root apt-get install -y -q --no-install-recommends "${recommended[@]}" >"$work/install.log" 2>&1 ||
    { tail -n 30 "$work/install.log" >&2; fail "apt could not install the Recommends"; }
faces=$(in_root fc-list :lang=zh-cn family)
[[ -n $faces ]] || fail "the Recommends brought no Chinese face"
in_root sh -c 'test -f /usr/share/qt6/translations/qtbase_zh_CN.qm' ||
    fail "the Recommends brought no Chinese texts of the toolkit"
say "Recommends: ${recommended[*]}: Chinese face $(echo "$faces" | head -n 1), toolkit texts in Chinese"

# The manual pages through man itself, in English and in Chinese: every option of the help must be
# on the page. Then the help under a Chinese locale, which needs no locale installed: the tool
# reads the locale's name.
in_root apt-get install -y -q --no-install-recommends man-db >"$work/install.log" 2>&1 ||
    { tail -n 30 "$work/install.log" >&2; fail "apt could not install man-db"; }
options=$(in_root korvane-batch --help | sed -n 's/^  \(--[a-z]*\).*/\1/p')
[[ -n $options ]] || fail "korvane-batch --help shows no option"
for language in en zh_CN; do
    for page in korvane korvane-batch; do
        in_root env MANWIDTH=100 man -L "$language" "$page" >"$work/$page.$language.txt" 2>"$work/man.err" ||
            { cat "$work/man.err" >&2; fail "man -L $language $page"; }
    done
    for option in $options; do
        grep -q -- "$option" "$work/korvane-batch.$language.txt" ||
            fail "man -L $language korvane-batch does not show $option"
    done
done
grep -q '名称' "$work/korvane-batch.zh_CN.txt" || fail "man -L zh_CN korvane-batch is not the Chinese page"
grep -q 'NAME' "$work/korvane-batch.en.txt" || fail "man -L en korvane-batch is not the English page"
say "man: korvane(1) and korvane-batch(1) in English and Chinese, every option shown ($(echo $options))"
in_root env LANG=zh_CN.UTF-8 korvane-batch --help >"$work/help.zh.txt"
grep -q '^用法：korvane-batch' "$work/help.zh.txt" || { head -n 3 "$work/help.zh.txt" >&2; fail "no Chinese help under LANG=zh_CN.UTF-8"; }
# Into a file, like the Chinese help: grep -q, done at the first line, would end the tool with a
# broken pipe, which pipefail takes for a failure.
in_root env LANG=zh_CN.UTF-8 LC_ALL=C korvane-batch --help >"$work/help.c.txt"
grep -q '^Usage: korvane-batch' "$work/help.c.txt" || fail "no English help under LC_ALL=C"
say "korvane-batch --help: Chinese under LANG=zh_CN.UTF-8, English under LC_ALL=C"

# Keeps what apt fetched (only the current set) for the next run.
rm -rf "$apt_cache.part"
mkdir -p "$apt_cache.part"
as_root find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -printf '%f\n' |
    while read -r file; do as_root cat "$root/var/cache/apt/archives/$file" >"$apt_cache.part/$file"; done
rm -rf "$apt_cache"
mv "$apt_cache.part" "$apt_cache"

say "package: $deb ($(stat -c %s "$deb") bytes), checked in $((SECONDS - start)) s"
