# Headless Chromium as the sheet's scripts run it: `chromium_command PROFILE_DIR` sets the array
# `browser` to the command, with a profile of its own and nothing fetched in the background (and
# no sandbox for root, which Chromium refuses it).
chromium_command() {
    browser=(chromium --headless --disable-gpu --no-first-run --disable-background-networking
             --disable-component-update --disable-sync --user-data-dir="$1")
    if [[ $(id -u) -eq 0 ]]; then browser+=(--no-sandbox); fi
}
