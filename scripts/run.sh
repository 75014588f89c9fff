#!/usr/bin/env bash
# Sets up what is missing, builds the release configuration and opens the Korvane window.
set -euo pipefail
source "$(dirname "$0")/packages.sh"

korvane_ensure_packages "${KORVANE_BUILD_PACKAGES[@]}"
korvane_build release -DKORVANE_BUILD_TESTS=OFF
exec "$KORVANE_ROOT/build/release/ui/korvane"
