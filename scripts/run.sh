#!/usr/bin/env bash
# Sets up what is missing, builds the release configuration and opens the Korvane window.
set -euo pipefail
source "$(dirname "$0")/lib/packages.sh"

korvane_ensure_packages "${KORVANE_BUILD_PACKAGES[@]}"
korvane_build release -DKORVANE_BUILD_TESTS=OFF
program=$KORVANE_ROOT/build/release/ui/korvane
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} && -z ${QT_QPA_PLATFORM:-} ]]; then
    echo "korvane: built $program, but there is no display to open its window on; from a desktop" \
         "session run this again, or without one: xvfb-run -a $0" >&2
    exit 2
fi
exec "$program"
