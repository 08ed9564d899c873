#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates the program icon Resources/Icons/Quvexal.ico (16 to 256 pixels) from the drawing
# below: a probe head with its three field axes inside a rounded tile. Needs imagemagick and
# librsvg2-bin (apt-get install -y imagemagick librsvg2-bin).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/icon.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#1f4e79"/>
      <stop offset="1" stop-color="#0b2239"/>
    </linearGradient>
    <radialGradient id="head" cx="0.4" cy="0.35" r="0.7">
      <stop offset="0" stop-color="#ffffff"/>
      <stop offset="1" stop-color="#9fb8cf"/>
    </radialGradient>
  </defs>
  <rect x="8" y="8" width="240" height="240" rx="44" fill="url(#tile)"/>
  <g fill="none" stroke="#3d74a6" stroke-width="6" opacity="0.8">
    <path d="M40 168 C 80 120, 176 120, 216 168"/>
    <path d="M40 200 C 90 150, 166 150, 216 200"/>
  </g>
  <g stroke-linecap="round" stroke-width="16">
    <line x1="128" y1="140" x2="128" y2="52" stroke="#4caf50"/>
    <line x1="128" y1="140" x2="206" y2="168" stroke="#e53935"/>
    <line x1="128" y1="140" x2="56" y2="188" stroke="#29b6f6"/>
  </g>
  <polygon points="128,28 108,62 148,62" fill="#4caf50"/>
  <polygon points="222,174 186,178 198,146" fill="#e53935"/>
  <polygon points="40,198 60,166 78,192" fill="#29b6f6"/>
  <circle cx="128" cy="140" r="26" fill="url(#head)" stroke="#0b2239" stroke-width="6"/>
</svg>
SVG

sizes=(16 24 32 48 64 128 256)
pngs=()
for s in "${sizes[@]}"; do
    rsvg-convert -w "$s" -h "$s" "$work/icon.svg" -o "$work/icon-$s.png"
    pngs+=("$work/icon-$s.png")
done
mkdir -p "$here/Resources/Icons"
convert "${pngs[@]}" "$here/Resources/Icons/Quvexal.ico"
