#!/usr/bin/env bash
# Sets up what is missing, builds the release configuration with its tests and runs them all (the
# window tests on Qt's offscreen platform, so no display is needed).
set -euo pipefail
source "$(dirname "$0")/lib/packages.sh"

korvane_ensure_packages "${KORVANE_BUILD_PACKAGES[@]}"
korvane_build release -DKORVANE_BUILD_TESTS=ON
cd "$KORVANE_ROOT" && ctest --preset release -j "$(nproc)"
