#!/usr/bin/env bash
# Builds a Release tree (build-release) and runs every benchmark. Benchmarks are never part of
# the test run: figures depend on the machine and its load. Extra arguments go to each
# benchmark (e.g. --benchmark_filter=Spectrum).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
build="$root/build-release"
QUVEXAL_BUILD_TYPE=Release "$here/build.sh" "$build"
for bench in "$build"/bench-bin/*; do
    [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench" "$@"
done
