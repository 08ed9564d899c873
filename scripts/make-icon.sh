#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates the program icons from the drawing app/desktop/Quvexal.svg (a probe head with
# its three field axes inside a rounded tile): Resources/Icons/Quvexal.ico (16 to 256 pixels,
# the window icon) and app/desktop/Quvexal-256.png (the desktop menu icon). Needs imagemagick and
# librsvg2-bin (apt-get install -y imagemagick librsvg2-bin).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

sizes=(16 24 32 48 64 128 256)
pngs=()
for s in "${sizes[@]}"; do
    rsvg-convert -w "$s" -h "$s" "$here/app/desktop/Quvexal.svg" -o "$work/icon-$s.png"
    pngs+=("$work/icon-$s.png")
done
mkdir -p "$here/Resources/Icons"
convert "${pngs[@]}" "$here/Resources/Icons/Quvexal.ico"
cp "$work/icon-256.png" "$here/app/desktop/Quvexal-256.png"
