#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer's coverage and the address and undefined-
# behaviour sanitizers on every library (a build folder of its own, build-fuzz), then replays
# every corpus under the sanitizers: each input once through its libFuzzer target, and the
# corpus test that compares each input's outcome with the expected one. QUVEXAL_WERROR=ON (as
# in CI) makes warnings errors here too.
# Usage: scripts/fuzz-replay.sh [--build-only]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
build="$root/build-fuzz"

"$here/deps.sh"
launcher=()
if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUVEXAL_FUZZ=ON -DQUVEXAL_BUILD_BENCH=OFF
    -DQUVEXAL_WERROR="${QUVEXAL_WERROR:-OFF}" "${launcher[@]}")
# Configured again whenever the options differ from those the folder was configured with (a
# reused checkout would otherwise keep warnings-as-errors as its first run left it).
stamp="$build/.quvexal-configure-options"
if [ ! -f "$build/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "${options[*]}" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja "${options[@]}"
    printf '%s' "${options[*]}" > "$stamp"
fi
# Several fuzz.sh runs may start at once: one builds, the others wait for it.
flock "$build/.build-lock" cmake --build "$build" --target quvexal_fuzz --parallel "$(nproc)"
if [ "${1:-}" = "--build-only" ]; then
    exit 0
fi

cd "$build"
rm -rf "$build/test-home"
ctest --output-on-failure --label-regex '^fuzz$' --parallel "$(nproc)"
