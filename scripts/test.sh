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
    ctest --output-on-failure --no-tests=error --parallel "$(nproc)" --timeout 300 "$@" | tee "$build/ctest.log"
# deps.sh installed what every test needs, so a skipped test has silently stopped testing.
if grep -q "(Skipped)" "$build/ctest.log"; then
    echo "Some tests were skipped (see above)." >&2
    exit 1
fi

# A whole run also replays the fuzzing corpora under the sanitizers, in a clang build of its own.
if [ $# -eq 0 ]; then
    "$here/fuzz-replay.sh"
fi
