#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quvexal with the simulated plug-ins, which the
# build places in the plug-in folders beside the executable.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
"$here/build.sh" "$root/build"
exec "$root/build/bin/Quvexal" "$@"
