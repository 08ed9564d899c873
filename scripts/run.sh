#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quvexal with the simulated plug-ins, which the
# build places in the plug-in folders beside the executable.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"

# Without a display Qt aborts with a bare "could not connect to display"; say what is missing.
# A platform chosen by hand (QT_QPA_PLATFORM, e.g. offscreen) needs none.
if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    if [ -z "${DISPLAY:-}" ]; then
        echo "run.sh: no display to show the program on (DISPLAY is not set); start it from a desktop session, or on a virtual display: xvfb-run -a scripts/run.sh" >&2
        exit 1
    fi
fi

"$here/build.sh" "$root/build"
if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && ! xdpyinfo >/dev/null 2>&1; then
    echo "run.sh: cannot open the display \"$DISPLAY\"; start it from a desktop session, or on a virtual display: xvfb-run -a scripts/run.sh" >&2
    exit 1
fi
exec "$root/build/bin/Quvexal" "$@"
