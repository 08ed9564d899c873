#!/usr/bin/env bash
# Fuzzes one file reader by hand with libFuzzer, in the clang build folder build-fuzz (made
# on first use). New inputs go to a scratch corpus beside the build, never into the repository;
# copy an input that broke a reader into tests/fuzz/corpus/<reader>/ under a descriptive name
# and write its outcome into tests/fuzz/corpus/<reader>.expected.
#
# Usage: scripts/fuzz.sh <reader> [seconds] [libFuzzer options...]
#   readers: RecordFile LimitsFile MappingFile ApplicationSettings ConnectionSettings
#            OperationParameters VersionsFile
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
build="$root/build-fuzz"
reader="${1:?usage: scripts/fuzz.sh <reader> [seconds] [libFuzzer options...]}"
seconds="${2:-600}"
shift $(($# >= 2 ? 2 : 1))

"$here/fuzz-replay.sh" --build-only
work="$build/fuzz-work/$reader"
mkdir -p "$work/corpus" "$work/artifacts" "$work/home"
# The probes write settings files: they get a home of their own.
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/home/.runtime" QT_QPA_PLATFORM=offscreen
cd "$work"
exec "$build/bin/fuzz_$reader" -max_total_time="$seconds" -print_final_stats=1 \
    -dict="$root/tests/fuzz/dict/$reader.dict" -artifact_prefix="$work/artifacts/" \
    "$@" "$work/corpus" "$root/tests/fuzz/corpus/$reader"
