#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest. The tests that draw run on
# a virtual X display (Xvfb with Mesa's software OpenGL); the others use the offscreen platform.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
build="$root/build"
"$here/build.sh" "$build"

cd "$build"
rm -rf "$build/test-home"
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
    ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
