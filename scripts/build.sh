#!/usr/bin/env bash
# Installs what is missing, configures and builds Quvexal incrementally. The configure step runs
# again whenever the options differ from those the build folder was configured with.
# Usage: scripts/build.sh [build-dir]   (default: build)
# Options from the environment: QUVEXAL_BUILD_TYPE (default RelWithDebInfo), QUVEXAL_WERROR
# (ON makes every compiler warning an error; default OFF).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
build="${1:-$root/build}"

"$here/deps.sh"
options=(
    -DCMAKE_BUILD_TYPE="${QUVEXAL_BUILD_TYPE:-RelWithDebInfo}"
    -DQUVEXAL_WERROR="${QUVEXAL_WERROR:-OFF}"
)
stamp="$build/.quvexal-configure-options"
if [ ! -f "$build/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "${options[*]}" ]; then
    cmake -S "$root" -B "$build" -G Ninja "${options[@]}"
    printf '%s' "${options[*]}" > "$stamp"
fi
cmake --build "$build" --parallel "$(nproc)"
