#!/usr/bin/env bash
# Builds a Release tree (build-release) and runs every benchmark. Benchmarks are never part of
# the test run: figures depend on the machine and its load. Extra arguments go to each
# benchmark (e.g. --benchmark_filter=Spectrum). A benchmark that fails, or that reports an error
# for any row (a reference it cannot measure, say), makes the script fail.
# QUVEXAL_BENCH_BUILD picks another build folder (built with QUVEXAL_BUILD_TYPE, default
# Release); CI uses its test build and a tiny minimum time to see that every benchmark still runs.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
build="${QUVEXAL_BENCH_BUILD:-$root/build-release}"
QUVEXAL_BUILD_TYPE="${QUVEXAL_BUILD_TYPE:-Release}" "$here/build.sh" "$build"

# The 3-D vector view benchmark draws with OpenGL: without a display, run on a virtual one.
if [ -z "${DISPLAY:-}" ] && [ -z "${QUVEXAL_BENCH_VIRTUAL_DISPLAY:-}" ]; then
    export QUVEXAL_BENCH_VIRTUAL_DISPLAY=1 LIBGL_ALWAYS_SOFTWARE=1
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" "$0" "$@"
fi

shopt -s nullglob
benches=("$build"/bench-bin/*)
if [ ${#benches[@]} -eq 0 ]; then
    echo "bench.sh: no benchmark was built in $build/bench-bin" >&2
    exit 1
fi
output="$(mktemp)"
trap 'rm -f "$output"' EXIT
failed=()
for bench in "${benches[@]}"; do
    [ -x "$bench" ] || continue
    name="$(basename "$bench")"
    echo "== $name"
    if ! "$bench" "$@" 2>&1 | tee "$output"; then
        failed+=("$name")
    elif grep -q "ERROR OCCURRED" "$output"; then
        failed+=("$name")
    fi
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "bench.sh: failed or could not measure every row: ${failed[*]}" >&2
    exit 1
fi
